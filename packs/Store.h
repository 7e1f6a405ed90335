#pragma once

#include "packs/Inapplist.h"

#include "foundation/task/JoiningThreadPool.h"
#include "foundation/vice/Download.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>
#include <vector>

namespace samples
{
class Database;
}

namespace settings
{
class SettingsManager;
}

namespace torvane_engine
{

class DownloadJob;

/** The pack store: owns the online catalogue, downloads pack archives on a pool of two threads and has
    them installed into the sample library, knows for every product id whether its pack is installed,
    queued, downloading or importing, and tells the store's pack rows of every change.
    State values: 1 installed, 0..1 downloading (the fraction), -2 importing, -3 queued, -1 not installed. */
class Store : public Inapplist::Listener
{
public:
    /** A pack row of the store's lists. Told on the message thread (a start) and on pool threads
        (progress and ends), with the store's locks held: hand repaints to the message thread and never
        call back into the store from here. */
    class StoreItemListener
    {
    public:
        virtual ~StoreItemListener() = default;

        /** The pack of the product id is now in the state. */
        virtual void storeItemChanged (Store&, const juce::String& productId, double state)
        {
            juce::ignoreUnused (productId, state);
        }
    };

    /** What the store takes from the program around it; empty members fall back to the program's own
        answers (see defaultEnvironment). */
    struct Environment
    {
        /** Scheme and host of the pack resources server. */
        juce::String serverAddress;
        /** The beta catalogue ("BetaRestrictions"). */
        bool beta = false;
        /** Where archives are downloaded ("Samples"/"_downloads" of the user data folder). */
        juce::File downloadFolder;
        /** The sample library whose packs count as installed. Any thread. */
        std::function<samples::Database*()> database;
        /** Imports a downloaded archive so that its pack bears the product id, deleting the archive on
            success; the text is the import's progress text. A pool thread. */
        std::function<bool (const juce::File& archive, const juce::String& productId,
                            const juce::String& progressText)>
            installArchive;
        /** Makes the installed pack of the product id current. Message thread. */
        std::function<void (const juce::String& productId)> openPack;
        /** True while a modifier key is held (a download then starts afresh). A pool thread. */
        std::function<bool()> modifierKeysDown;
        /** Shows the quit warning "Your download has been cancelled" (the default: a box in the
            application, the log inside a plug-in). Message thread. */
        std::function<void()> showDownloadsCancelled;
    };

    /** The server used without a setting. */
    static constexpr const char* kDefaultServerAddress = "https://packs.selkirt.app";
    /** The setting holding the server address (persistent, on no page). */
    static constexpr const char* kServerSettingName = "packStoreServer";
    static constexpr int kServerSettingId = 0x0e010001;

    static constexpr int kPoolThreads = 2;
    static constexpr int kCancelTimeoutMs = 5000;
    static constexpr int kQuitTimeoutMs = 300000;
    static constexpr int kDestructionTimeoutMs = 10000;

    /** A store of the environment: starts the catalogue's first load. Message thread. */
    explicit Store (Environment environment);

    /** Stops every job (without killing a thread) and the catalogue. Message thread. */
    ~Store() override;

    /** The process-wide store, made on first use with the default environment; null while it is being
        made. Any thread. */
    static Store* getInstance();

    /** The process-wide store, or null; never makes one. Any thread. */
    static Store* getInstanceWithoutCreating() noexcept;

    /** Deletes the process-wide store, at shut-down after cancelAllDownloads. Message thread. */
    static void deleteInstance();

    /** Declares the server address setting on the manager, which the process-wide store then reads.
        Message thread, at start-up. */
    static void declareSettings (settings::SettingsManager& manager);

    /** The environment of the process-wide store: the setting's server, the product's beta flag, the
        library's folders and collection, the Session's Collection as installer, JUCE's modifier keys and a
        modal alert at quit (inside a plug-in, whose quit is the host's, the log instead). */
    static Environment defaultEnvironment();

    /** The installer of the default environment: unarchives the download through the Session's Collection
        with a request of the calling job that imposes the product id and deletes the archive once
        imported, then reports the files left out for their length. False without a Collection. A pool
        thread. */
    static bool installWithSessionCollection (const juce::File& archive, const juce::String& productId,
                                              const juce::String& progressText);

    /** The file name a product's archive downloads to: the product id with every separator, control
        character, ".." and a leading dot made "_" (ids come from the network), then the extension of the
        address's file name, ".zip" when it has no plain one. Its extraction folder in "Samples" bears the
        same name without the extension, so two products never share a download or a folder. */
    static juce::String downloadNameFor (const juce::String& productId, const juce::URL& url);

    /** The state value of the pack of the product id. Any thread. */
    double getPackState (const juce::String& productId);

    /** A pack row's action button: opens an installed pack, cancels a queued or running download, or
        starts one. Message thread. */
    void packButtonClicked (const juce::String& productId);

    /** Tells the rows 0 and queues a download job of the archive. Message thread. */
    void startDownload (const juce::String& productId, const juce::URL& url);

    /** Ends the product's queued or running job; the rows then read -1. Waits up to 5 s for a running
        job, without holding the store's lock. Message thread. */
    void cancelDownload (const juce::String& productId);

    /** At shut-down: with jobs, shows the warning once and stops them all. Message thread. */
    void cancelAllDownloads();

    /** Loads the catalogue again. Any thread. */
    void refreshCatalogue();

    /** The catalogue, for the lists. */
    Inapplist& getInapplist() noexcept { return catalogue; }

    /** Registers a row once, or unregisters it; an unregistered row is never told again. Message thread. */
    void addItemListener (StoreItemListener* row);
    void removeItemListener (StoreItemListener* row);

    /** The number of jobs queued or running. Any thread. */
    int getNumJobs() const;

private:
    friend class DownloadJob;

    /** The installed product id matching the catalogue's one (itself or its old form), or empty. */
    juce::String findInstalled (const juce::String& productId);
    DownloadJob* findJob (const juce::String& productId) const;
    void tellRows (const juce::String& productId, double state);
    void jobStarted (DownloadJob& job);
    void jobEnded (DownloadJob& job);
    void stopAllJobs (int timeoutMs);

    Environment environment;
    juce::Array<StoreItemListener*> rows;
    juce::CriticalSection rowsLock;
    Inapplist catalogue;
    juce::CriticalSection lock;
    std::vector<DownloadJob*> jobs; // alive jobs, under the lock
    task::JoiningThreadPool pool;

    JUCE_DECLARE_NON_COPYABLE (Store)
};

/** Downloads one pack archive into the store's folder and has it installed. Made by the store, owned and
    deleted by its pool. */
class DownloadJob : public juce::ThreadPoolJob, private vice::Download::DownloadOwner
{
public:
    /** A job of the store for the archive at the address. Message thread. */
    DownloadJob (Store& store, const juce::URL& url, const juce::String& productId,
                 const juce::File& downloadFolder);
    ~DownloadJob() override;

    /** The product id. Any thread. */
    const juce::String& getProductId() const noexcept { return productId; }

    /** The fraction done, -2 while importing. Any thread. */
    double getProgress() const noexcept { return progress.load(); }

    /** Sets the progress and, unless the job is asked to stop, tells the rows. The job's thread. */
    void setProgress (double value);

    /** The state the job's end told the rows (1 installed, -1 not), 0 before its end. Any thread. */
    double getEndState() const noexcept { return endState.load(); }

    /** Asks the job to stop, ending a transfer under way. Any thread. */
    void stop();

    /** Signalled when the job is destroyed. */
    std::shared_ptr<juce::WaitableEvent> getEndEvent() const { return ended; }

    JobStatus runJob() override;

private:
    bool downloadShouldStop (vice::Download& download) override;
    void downloadProgressChanged (vice::Download& download, double fraction) override;

    /** Tells the rows the job's end, which its state reads from then on. The job's thread. */
    void tellEnd (double state);

    Store& store;
    const juce::String productId;
    const juce::URL url;
    const juce::File downloadFolder;
    vice::Download download;
    std::atomic<double> progress{0.0};
    std::atomic<double> endState{0.0};
    std::shared_ptr<juce::WaitableEvent> ended = std::make_shared<juce::WaitableEvent> (true);
};

} // namespace torvane_engine
