#include "packs/Store.h"

#include "packs/Collection.h"

#include "engine/import/ImportRequest.h"
#include "engine/import/ImportSession.h"
#include "engine/session/Session.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/SamplesFolder.h"
#include "settings/SettingsManager.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <mutex>

namespace torvane_engine
{

namespace
{
    constexpr int kDownloadTimeoutMs = 10000;
    /** The media source of tracks of a store download. */
    constexpr int kStoreSampleSource = 2;

    std::mutex& instanceMutex()
    {
        static std::mutex mutex;
        return mutex;
    }

    std::atomic<Store*> instance{nullptr};
    bool constructing = false;
    std::atomic<settings::SettingsManager*> storeSettings{nullptr};

    /** The form of a product id that packs installed before the renaming bear. */
    juce::String oldProductId (const juce::String& productId)
    {
        return productId.replace ("com.halvorn.torvane", "com.halvorn.quellon");
    }
} // namespace

//==================================================================================================
// The store.

Store::Store (Environment env)
    : environment (std::move (env)), catalogue (environment.serverAddress, environment.beta),
      pool (kPoolThreads, 0, juce::Thread::Priority::low)
{
    catalogue.addListener (this);
    catalogue.refresh();
}

Store::~Store()
{
    stopAllJobs (kDestructionTimeoutMs);
    catalogue.removeListener (this);
}

Store* Store::getInstance()
{
    if (auto* store = instance.load (std::memory_order_acquire))
        return store;

    const std::lock_guard<std::mutex> guard (instanceMutex());

    if (constructing)
        return nullptr;

    if (instance.load (std::memory_order_relaxed) == nullptr)
    {
        constructing = true;
        auto* made = new Store (defaultEnvironment());
        constructing = false;
        instance.store (made, std::memory_order_release);
    }

    return instance.load (std::memory_order_relaxed);
}

Store* Store::getInstanceWithoutCreating() noexcept
{
    return instance.load (std::memory_order_acquire);
}

void Store::deleteInstance()
{
    Store* store = nullptr;
    {
        const std::lock_guard<std::mutex> guard (instanceMutex());
        store = instance.exchange (nullptr);
    }
    delete store;
}

void Store::declareSettings (settings::SettingsManager& manager)
{
    if (!manager.hasSetting (kServerSettingId))
    {
        settings::Setting setting (kServerSettingId);
        setting.declare (kServerSettingName, settings::PropertyValue (juce::String (kDefaultServerAddress)));
        manager.addSetting (setting);
    }

    storeSettings = &manager;
}

Store::Environment Store::defaultEnvironment()
{
    Environment e;
    e.serverAddress = kDefaultServerAddress;

    if (auto* manager = storeSettings.load(); manager != nullptr && manager->hasSetting (kServerSettingId))
        if (const auto address = manager->getValueCopy (kServerSettingId).getString(); address.isNotEmpty())
            e.serverAddress = address;

    e.beta = samples::LibraryEnvironment::isEnabled ("BetaRestrictions");
    e.downloadFolder = samples::SamplesFolder::get().getChildFile ("_downloads");
    e.database = []() -> samples::Database*
    {
        auto* collection = samples::Collection::getInstance();
        return collection != nullptr ? collection->getDatabase() : nullptr;
    };
    e.installArchive = &Store::installWithSessionCollection;
    e.openPack = [] (const juce::String& productId)
    {
        if (auto* session = torvane_engine::Session::getInstance())
            session->openPackByProductId (productId);
    };
    e.modifierKeysDown = []
    {
        const auto keys = juce::ModifierKeys::currentModifiers;
        return keys.isShiftDown() || keys.isCtrlDown() || keys.isAltDown() || keys.isCommandDown();
    };
    e.showDownloadsCancelled = []
    {
        // Inside a plug-in the quit is the host's, deleting the instance: no box and no loop of its own
        // there, the notice goes to the log.
        if (juce::JUCEApplicationBase::getInstance() == nullptr)
        {
            juce::Logger::writeToLog (TRANS ("Store") + ": " + TRANS ("Your download has been cancelled"));
            return;
        }
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, TRANS ("Store"),
                                           TRANS ("Your download has been cancelled"));
    };
    return e;
}

bool Store::installWithSessionCollection (const juce::File& archive, const juce::String& productId,
                                          const juce::String& progressText)
{
    auto* session = ImportSession::getExistingInstance();
    auto* collection = session != nullptr ? dynamic_cast<Collection*> (session->getCollection()) : nullptr;
    if (collection == nullptr || !collection->getReaders().unarchive)
        return false;

    ImportRequest request;
    request.job = juce::ThreadPoolJob::getCurrentThreadPoolJob();
    request.deleteArchiveAfterImport = true;
    request.productId = productId;
    request.setProgress (progressText);
    const auto ok = collection->getReaders().unarchive (*collection, request, archive, kStoreSampleSource);
    request.reportIgnoredFiles();
    return ok;
}

juce::String Store::downloadNameFor (const juce::String& productId, const juce::URL& url)
{
    juce::String name;
    for (auto c : productId)
        name += (c < 0x20 || c == 0x7f || c == '/' || c == '\\') ? juce::juce_wchar ('_') : c;
    while (name.contains (".."))
        name = name.replace ("..", "_");
    if (name.startsWithChar ('.'))
        name = "_" + name.substring (1);
    if (name.isEmpty())
        name = "_";
    name = name.substring (0, 200);

    const auto fromAddress = vice::Download::targetNameFor (url);
    auto extension =
        fromAddress.containsChar ('.') ? fromAddress.fromLastOccurrenceOf (".", true, false) : juce::String();
    if (extension.length() < 2 || extension.length() > 8 ||
        !extension.substring (1).containsOnly (
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"))
        extension = ".zip";
    return name + extension;
}

juce::String Store::findInstalled (const juce::String& productId)
{
    auto* database = environment.database ? environment.database() : nullptr;

    if (database == nullptr || productId.isEmpty())
        return {};

    // Asked for every visible row: the first matching id is enough, no row handle is made.
    for (const auto& candidate : {productId, oldProductId (productId)})
        if (database->findId ("samplePacks", {{"productId", candidate}}) >= 0)
            return candidate;

    return {};
}

DownloadJob* Store::findJob (const juce::String& productId) const
{
    for (auto* job : jobs)
        if (job->getProductId() == productId)
            return job;

    return nullptr;
}

double Store::getPackState (const juce::String& productId)
{
    if (findInstalled (productId).isNotEmpty())
        return 1.0;

    const juce::ScopedLock sl (lock);

    // A job that has told its end reads as that end until it is gone, not as its last progress or as one
    // waiting for a thread.
    if (auto* job = findJob (productId))
        return job->getEndState() != 0.0 ? job->getEndState() : job->isRunning() ? job->getProgress() : -3.0;

    return -1.0;
}

void Store::packButtonClicked (const juce::String& productId)
{
    if (const auto installed = findInstalled (productId); installed.isNotEmpty())
    {
        if (environment.openPack)
            environment.openPack (installed);
        return;
    }

    // One job per product: a queued job is cancelled like a running one, never doubled.
    bool hasJob = false;
    {
        const juce::ScopedLock sl (lock);
        hasJob = findJob (productId) != nullptr;
    }

    if (hasJob)
        cancelDownload (productId);
    else
        startDownload (productId, catalogue.getPackUrl (productId));
}

void Store::startDownload (const juce::String& productId, const juce::URL& url)
{
    const juce::ScopedLock sl (lock);
    tellRows (productId, 0.0);
    pool.addJob (new DownloadJob (*this, url, productId, environment.downloadFolder), true);
}

void Store::cancelDownload (const juce::String& productId)
{
    std::shared_ptr<juce::WaitableEvent> ended;
    {
        // The job is found and told to stop under the lock; the wait happens outside it, since the
        // ending job takes the lock to tell the rows.
        const juce::ScopedLock sl (lock);
        auto* job = findJob (productId);

        if (job == nullptr)
            return;

        ended = job->getEndEvent();
        const auto wasRunning = job->isRunning();
        job->stop();

        // A queued job is removed and deleted at once and never tells its end: the rows learn it here.
        if (pool.removeJob (job, true, 0) && !wasRunning)
            tellRows (productId, -1.0);
    }

    ended->wait (kCancelTimeoutMs);
}

void Store::cancelAllDownloads()
{
    if (getNumJobs() == 0)
        return;

    if (environment.showDownloadsCancelled)
        environment.showDownloadsCancelled();

    stopAllJobs (kQuitTimeoutMs);
}

void Store::stopAllJobs (int timeoutMs)
{
    std::vector<std::shared_ptr<juce::WaitableEvent>> endings;
    {
        const juce::ScopedLock sl (lock);
        for (auto* job : jobs)
        {
            endings.push_back (job->getEndEvent());
            job->stop();
        }
    }

    // Without the lock: finishing jobs take it to tell the rows.
    const auto start = juce::Time::getMillisecondCounter();
    pool.removeAllJobs (true, timeoutMs);

    // The pool stops counting a finished job before its thread deletes it, and the job leaves the list
    // only then: wait for every ending, so that no job is left once this returns.
    for (const auto& ended : endings)
    {
        const auto spent = (int)(juce::Time::getMillisecondCounter() - start);
        ended->wait (juce::jmax (0, timeoutMs - spent));
    }
}

void Store::refreshCatalogue()
{
    catalogue.refresh();
}

int Store::getNumJobs() const
{
    const juce::ScopedLock sl (lock);
    return static_cast<int> (jobs.size());
}

void Store::addItemListener (StoreItemListener* row)
{
    const juce::ScopedLock sl (rowsLock);
    rows.addIfNotAlreadyThere (row);
}

void Store::removeItemListener (StoreItemListener* row)
{
    const juce::ScopedLock sl (rowsLock);
    rows.removeAllInstancesOf (row);
}

void Store::tellRows (const juce::String& productId, double state)
{
    // Last registered first, so a row that unregisters during its own notice does not disturb the walk.
    const juce::ScopedLock sl (rowsLock);

    for (int i = rows.size(); --i >= 0;)
        if (auto* row = rows[i])
            row->storeItemChanged (*this, productId, state);
}

void Store::jobStarted (DownloadJob& job)
{
    const juce::ScopedLock sl (lock);
    jobs.push_back (&job);
}

void Store::jobEnded (DownloadJob& job)
{
    const juce::ScopedLock sl (lock);
    jobs.erase (std::remove (jobs.begin(), jobs.end(), &job), jobs.end());
}

//==================================================================================================
// The download job.

DownloadJob::DownloadJob (Store& owner, const juce::URL& address, const juce::String& product,
                          const juce::File& folder)
    : juce::ThreadPoolJob ("DownloadJob:" + product), store (owner), productId (product), url (address),
      downloadFolder (folder), download (this)
{
    download.setDestinationFolder (folder);
    download.setURL (url);
    download.setTargetName (Store::downloadNameFor (productId, url));
    download.setTimeout (kDownloadTimeoutMs);
    store.jobStarted (*this);
}

DownloadJob::~DownloadJob()
{
    store.jobEnded (*this);
    ended->signal();
}

void DownloadJob::stop()
{
    signalJobShouldExit();
    download.cancel();
}

void DownloadJob::setProgress (double value)
{
    progress = value;

    if (!shouldExit())
        store.tellRows (productId, value);
}

bool DownloadJob::downloadShouldStop (vice::Download&)
{
    return shouldExit();
}

void DownloadJob::downloadProgressChanged (vice::Download&, double fraction)
{
    setProgress (fraction);
}

juce::ThreadPoolJob::JobStatus DownloadJob::runJob()
{
    const auto& environment = store.environment;
    const auto resume = !(environment.modifierKeysDown && environment.modifierKeysDown());
    const auto fetchable = Inapplist::isFetchable (url);
    downloadFolder.createDirectory();
    const auto status = fetchable && !shouldExit() ? download.download (resume) : vice::Download::failed;

    if (!fetchable)
    {
        DBG ("Store: the archive address of " << productId << " is not fetched");
    }

    if (status == vice::Download::finished && !shouldExit())
    {
        setProgress (-2.0);
        const auto archive = download.getDownloadedFile();
        const auto shownName = vice::Download::targetNameFor (url);
        const auto text = TRANS ("Importing ") + (shownName.isNotEmpty()
                                                      ? shownName.upToLastOccurrenceOf (".", false, false)
                                                      : archive.getFileNameWithoutExtension());
        const auto ok = environment.installArchive && environment.installArchive (archive, productId, text);

        // An archive that did not import would only be resumed and refused again: the next click
        // downloads it afresh. One stopped by the user or the quit stays for a resume.
        if (!ok && !shouldExit())
            archive.deleteFile();

        tellEnd (ok ? 1.0 : -1.0);
    }
    else
    {
        tellEnd (-1.0);
    }

    return jobHasFinished;
}

void DownloadJob::tellEnd (double state)
{
    const juce::ScopedLock sl (store.lock);
    endState = state;
    store.tellRows (productId, state);
}

} // namespace torvane_engine
