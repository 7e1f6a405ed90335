#pragma once

#include "engine/graph/AsyncReaderCreationCallback.h"
#include "engine/graph/ReaderRequestBook.h"

#include "foundation/task/JoiningThreadPool.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdint>
#include <functional>
#include <memory>

namespace brio
{
class ImageAudioFormat;
class MediaSource;
} // namespace brio

namespace ffmpegutils
{
class FfmpegAudioFormat;
}

namespace torvane_engine
{

/** Turns media paths into audio readers and decides how each holds its samples: decoded once into memory,
    streamed from disk, or silent. Readers are shared through the media registry under the path (or the
    path and a slice), so a file is decoded at most once per key. Requests the registry cannot answer run
    one at a time as jobs on the factory's one pool thread and reach the requester on the message thread.
    Only "http" and "https" addresses are fetched from the web; FFmpeg reads them through our own I/O. */
class MediaReaderFactory
{
public:
    /** Reader error codes. */
    enum ErrorCode
    {
        kNoError = 0,
        kFileTooBig = 1,
        kUnknownFormat = 2,
        kInvalidFile = 3,
        kAccessRestricted = 4,
        kNoReader = 5,
        kFileNotFound = 6,
        kAudioSettings = 7,
        kUserCanceled = 8
    };

    /** Percentage of the memory that fully cached audio may take over all caches. */
    static constexpr int kMemoryBudgetPercent = 60;

    /** The highest sample rate media is played at; a file's header naming more is damaged. */
    static constexpr int kMaxMediaSampleRate = 768000;

    /** The memory figures the caching choice is made on, in bytes. */
    struct MemoryQueries
    {
        /** The installed memory; 0 when unknown. */
        std::function<std::uint64_t()> physical;

        /** The memory the process may use. */
        std::function<std::uint64_t()> limit;

        /** The memory still available to programs. */
        std::function<std::uint64_t()> available;
    };

    /** The machine's own figures. Any thread. */
    static MemoryQueries machineMemory();

    /** The process-wide factory, created on first use under the creation lock. Message thread. */
    static MediaReaderFactory* getInstance();

    /** Deletes the process-wide factory under the creation lock (the session does at its end). Message
        thread. */
    static void deleteInstance();

    /** A factory with its formats and pool. Tests may make their own. Message thread. */
    explicit MediaReaderFactory (MemoryQueries memory = machineMemory());

    /** Stops the pool's thread (its running job interrupted and waited for), then deletes the registry
        and the formats. Message thread. */
    ~MediaReaderFactory();

    /** A shared reader at once (from the registry), or null: with `error` set when the request fails at
        once, else with a job queued whose result reaches `callback` on the message thread, `jobIdOut`
        naming it. `silentOut` becomes !realMedia; `subRangeOut` true for a real slice. Message thread. */
    juce::AudioFormatReader* createReader (const juce::String& path, int& error, bool preferVideoFormats,
                                           bool& silentOut, bool& subRangeOut, double startMs,
                                           double lengthMs, bool realMedia,
                                           AsyncReaderCreationCallback* callback, juce::int64& jobIdOut);

    /** Stops the request's job and forgets the request: nothing is delivered for it afterwards. An unknown
        id does nothing. Message thread. */
    void cancelRequest (juce::int64 jobId);

    /** A new media source over the reader, which the factory takes over (`reader` becomes null), or null
        with `error` set. The reader is cached in memory when the budget allows, else streamed; cached and
        plain readers are registered under the request's key. Message thread. */
    brio::MediaSource* createMediaSource (const juce::String& path, juce::AudioFormatReader*& reader,
                                          int& error, bool silent, bool subRange, double startMs,
                                          double lengthMs, int cacheOption);

    /** A reader of the file, made at once: a registered one (given back with releaseReader), FFmpeg's
        when preferred and able, else the first format that reads it (the caller deletes it). Null when
        none can. Message thread. */
    juce::AudioFormatReader* createReaderForFile (const juce::File& file, bool preferFfmpeg);

    /** Gives a reader back to the registry. Message thread. */
    static void releaseReader (juce::AudioFormatReader* reader);

    /** The format manager, formats in the order they are tried. Any thread. */
    juce::AudioFormatManager& getFormatManager() noexcept { return formatManager; }

    /** The FFmpeg format. Any thread. */
    ffmpegutils::FfmpegAudioFormat& getFfmpegFormat() noexcept { return *ffmpegFormat; }

    /** The picture format. Any thread. */
    brio::ImageAudioFormat& getImageFormat() noexcept { return *imageFormat; }

    /** The text of a reader error code. Any thread. */
    static juce::String getErrorText (int code);

    /** The registry key of a request: the path, with "?start=" and "&lengthInMs=" and the two numbers
        when startMs ≥ 0. Any thread. */
    static juce::String makeReaderKey (const juce::String& path, double startMs, double lengthMs);

    /** Jobs queued or running. Any thread. */
    int getNumPendingJobs() const noexcept { return jobPool->getNumJobs(); }

    /** Requests whose result has not been delivered or cancelled yet. Any thread. */
    int getNumAwaitedRequests() const { return requests->size(); }

private:
    bool canStream (const juce::AudioFormat* format) const;
    juce::AudioFormat* findFormatNamed (const juce::String& name) const;
    bool fitsBudget (std::uint64_t bytes) const;

    juce::AudioFormatManager formatManager;
    ffmpegutils::FfmpegAudioFormat* ffmpegFormat = nullptr;
    brio::ImageAudioFormat* imageFormat = nullptr;
    juce::Array<const juce::AudioFormat*> streamingFormats;
    MemoryQueries memory;
    std::shared_ptr<ReaderRequestBook> requests;
    std::unique_ptr<task::JoiningThreadPool> jobPool;

    JUCE_DECLARE_NON_COPYABLE (MediaReaderFactory)
};

} // namespace torvane_engine
