#pragma once

#include "library/packs/ImportReaders.h"

#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>
#include <mutex>

namespace torvane_engine
{

/** The sample library's command object: the import walk over files and folders, the job pool on which
    imports, exports and track analyses run, and the import state the requests report.

    Threads. Jobs are queued from any thread and run on the pool's four threads; the walk runs on the
    thread that calls it (a job's). The import state is written from any thread and read from any. */
class Collection : public CollectionInterface
{
public:
    /** Threads of the job pool. */
    static constexpr int kPoolThreads = 4;

    /** How long destruction lets running jobs finish before it asks them to stop. */
    static constexpr int kShutdownGraceMs = 30000;

    /** A Collection with its pool, handing files to the readers. Message thread. */
    explicit Collection (ImportReaders readers = ImportReaders::installed());

    /** Removes the queued jobs, lets the running ones finish for up to kShutdownGraceMs, then asks them to
        stop and waits until they have; no job thread is ever killed. Message thread. */
    ~Collection() override;

    Collection (const Collection&) = delete;
    Collection& operator= (const Collection&) = delete;

    bool importPath (const juce::String& paths, const ImportRequest& request) override;
    bool importSingleFile (const juce::File& file, ImportRequest& request) override;
    bool analyseTrack (juce::int64 trackId) override;
    void setImportState (bool running, const juce::String& text) override;
    double getMaximumSampleLength() const override;
    void showPackDetails (const juce::String& packIdText) override;

    /** Walks the folder: its "*.json" documents, with `importDefaults` its default documents, every entry,
        then every sub-folder. True when the folder was walked. Job threads. */
    bool importDirectory (const juce::File& folder, ImportRequest& request);

    /** Queues the export of every pack of the product id into the archive; true. Any thread. */
    bool exportByProductId (const juce::File& archive, const juce::String& productId,
                            const ImportRequest& request);

    /** Queues the export of the pack into the archive; true. Any thread. */
    bool exportByPackId (const juce::File& archive, juce::int64 packId, const ImportRequest& request);

    /** Adds a job that the pool deletes once finished. Any thread. */
    void addJob (juce::ThreadPoolJob* job);

    /** True while the pool holds a queued or running job. Any thread. */
    bool hasRunningJobs() const;

    /** The job pool. Any thread. */
    juce::ThreadPool& getPool() noexcept { return *pool; }

    /** The readers the walk and the jobs hand files to. Any thread. */
    const ImportReaders& getReaders() const noexcept { return readers; }

    /** The text of the running import step. Any thread. */
    juce::String getImportState() const;

    /** True while an import request is alive or reporting. Any thread. */
    bool isImportRunning() const noexcept { return importRunning.load(); }

    /** Shortens the time destruction lets running jobs finish (tests). Message thread. */
    void setShutdownGrace (int milliseconds) noexcept { shutdownGraceMs = milliseconds; }

    /** Splits an import text into its paths: tokens between "|", a token in double quotes unquoted. */
    static juce::StringArray splitPaths (const juce::String& text);

private:
    bool walkDirectory (const juce::File& folder, ImportRequest& request);

    ImportReaders readers;
    std::atomic<bool> importRunning{false};
    mutable std::mutex stateLock;
    juce::String importStateText;
    int shutdownGraceMs = kShutdownGraceMs;
    std::unique_ptr<juce::ThreadPool> pool;

    JUCE_LEAK_DETECTOR (Collection)
};

} // namespace torvane_engine
