#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

namespace torvane_engine
{

class CollectionInterface;
class ImportRequest;
class Video;

/** What import requests, jobs and the media analysis need of the Session: its Collection, the current
    pack, the video object and the placement of imported files on pads. The Session implements it and
    registers itself for its lifetime; tests register a double.

    Shut-down: the jobs' requests die inside the Collection's destructor, which runs inside the Session's.
    Once its destruction has begun the Session answers null from `getCollection`, and a request that finds
    no Collection touches nothing else of the Session either. */
class ImportSession
{
public:
    virtual ~ImportSession() = default;

    /** The registered Session, or null. Any thread. */
    static ImportSession* getExistingInstance() noexcept { return instance.load (std::memory_order_acquire); }

    /** Registers the Session (null: none). The Session calls it when made and when its destruction begins.
        Message thread. */
    static void setExistingInstance (ImportSession* session) noexcept
    {
        instance.store (session, std::memory_order_release);
    }

    /** The Session's Collection; null once the Session's destruction began. Any thread. */
    virtual CollectionInterface* getCollection() = 0;

    /** Makes the pack row with that id current; nothing for a missing row or the current pack. Any thread
        (the Session posts its work to the message thread). */
    virtual void setSamplePackId (juce::int64 packId) = 0;

    /** Places the request's imported files on pads of the grid kind from (column, row) on, with a request
        of its own (`importSingleFile`), then reports that request's ignored files. Any thread (the job's). */
    virtual void loadImportedFiles (const ImportRequest& request, int gridKind, int column, int row,
                                    juce::ThreadPoolJob* job) = 0;

    /** Marks that the current session's grids are reloaded at the next change of the current pack that keeps
        its default session (a pack reset). Any thread. */
    virtual void markGridsChanged() {}

    /** The current pack's tempo, 0 without a pack. Any thread. */
    virtual double getPackBpm() = 0;

    /** The engine's video object, null in the audio edition. Any thread. */
    virtual Video* getVideo() = 0;

private:
    static inline std::atomic<ImportSession*> instance{nullptr};
};

} // namespace torvane_engine
