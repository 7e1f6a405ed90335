/*
 * Serves audio readers in two steps. createReader answers from the shared registry, fails at once,
 * or queues a job that opens the media; createMediaSource later takes the opened reader, chooses
 * memory, streaming or silence for it and, unless it is streamed or silent, registers it. Both
 * steps build the registry key from path, start and length, so the same three values must be
 * passed to both or the next lookup misses. The request book is shared with the queued jobs and
 * ties each job id to its cancellation.
 */
#include "engine/graph/MediaReaderFactory.h"

#include "engine/graph/AsyncCreateFullReader.h"
#include "engine/graph/FfmpegAudioFormat.h"
#include "engine/graph/SeekableWebInputStream.h"
#include "audio/CachedByteCount.h"
#include "audio/ExtendedCachedAudioFormatReader.h"
#include "audio/ExtendedSilentAudioFormatReader.h"
#include "audio/ExtendedStreamedAudioFormatReader.h"
#include "audio/ImageAudioFormat.h"
#include "audio/MP3AudioFormatMPG123.h"
#include "audio/MediaFormatTrasher.h"
#include "audio/MediaSource.h"
#include "audio/SeekableUMCAudioFormat.h"
#include "settings/Machine.h"

#include <atomic>
#include <cmath>
#include <limits>

namespace torvane_engine
{
namespace
{

    std::atomic<MediaReaderFactory*> factoryInstance{nullptr};

    // A function-local static is built on first use, and by one thread alone, so the lock is ready
    // even when another static object asks for the factory during start-up.
    juce::CriticalSection& factoryCreationLock()
    {
        static juce::CriticalSection lock;
        return lock;
    }

} // namespace

MediaReaderFactory::MemoryQueries MediaReaderFactory::machineMemory()
{
    MemoryQueries queries;
    queries.physical = [] { return static_cast<std::uint64_t> (machine::getPhysicalMemorySize()); };
    // With no limit of its own, the smaller of the two figures in fitsBudget is then the physical
    // memory.
    queries.limit = [] { return std::numeric_limits<std::uint64_t>::max(); };
    queries.available = []
    {
        // The difference stops at 0, so a reserve larger than the memory cannot wrap round to a
        // huge unsigned figure that would let everything be cached.
        const auto physical = machine::getPhysicalMemorySize();
        const auto reserved = machine::getReservedMemorySize();
        return static_cast<std::uint64_t> (physical > reserved ? physical - reserved : 0);
    };
    return queries;
}

MediaReaderFactory* MediaReaderFactory::getInstance()
{
    if (auto* existing = factoryInstance.load())
        return existing;

    const juce::ScopedLock creation (factoryCreationLock());

    // Looked at again under the lock: another thread may have made the factory since the first
    // load, and a second one would leak it.
    if (factoryInstance.load() == nullptr)
        factoryInstance.store (new MediaReaderFactory());

    return factoryInstance.load();
}

void MediaReaderFactory::deleteInstance()
{
    const juce::ScopedLock creation (factoryCreationLock());
    // The pointer is emptied before the destructor runs, so a repeated call deletes null, which
    // does nothing.
    delete factoryInstance.exchange (nullptr);
}

MediaReaderFactory::MediaReaderFactory (MemoryQueries memoryQueries)
    : memory (std::move (memoryQueries)), requests (std::make_shared<ReaderRequestBook>()),
      jobPool (std::make_unique<task::JoiningThreadPool> (1))
{
    // The format manager owns every format registered with it and deletes them; these two pointers
    // are kept for direct access and must not be deleted here.
    ffmpegFormat = new ffmpegutils::FfmpegAudioFormat();
    imageFormat = new brio::ImageAudioFormat();

    // Tried in this order: every extension FFmpeg claims is read through FFmpeg.
    formatManager.registerFormat (ffmpegFormat, false);
    formatManager.registerFormat (imageFormat, false);
    formatManager.registerFormat (new juce::WavAudioFormat(), true);
    formatManager.registerFormat (new juce::AiffAudioFormat(), false);
    formatManager.registerFormat (new juce::FlacAudioFormat(), false);
    formatManager.registerFormat (new juce::OggVorbisAudioFormat(), false);
    formatManager.registerFormat (new media::SeekableUMCAudioFormat(), false);
    formatManager.registerFormat (new brio::MP3AudioFormatMPG123(), false);

    // Streaming is allowed for the formats registered up to this point. One added later through
    // getFormatManager is not in the list, so its files are refused with kFileTooBig when they
    // exceed the budget.
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        streamingFormats.add (formatManager.getKnownFormat (i));
}

MediaReaderFactory::~MediaReaderFactory()
{
    requests->close();

    // The pool's thread is stopped for good before the registry it uses goes; a web open gives up
    // within its connection time-out.
    jobPool->removeAllJobs (true, -1);
    jobPool.reset();

    brio::MediaFormatTrasher::deleteInstance();

    // Clears the shared pointer only if it still names this object: a factory made separately
    // leaves the process-wide one in place, and deleteInstance has already emptied it.
    auto* self = this;
    factoryInstance.compare_exchange_strong (self, nullptr);
}

juce::String MediaReaderFactory::getErrorText (int code)
{
    switch (code)
    {
    case kNoError:
        return "No Error";
    case kFileTooBig:
        return "File too big to be loaded into memory";
    case kUnknownFormat:
        return "Unknown Format";
    case kInvalidFile:
        return "Invalid File";
    case kAccessRestricted:
        return "This file access is restricted (OSX-sandbox limitations), you first have to resolve access "
               "by selecting one of its parent folder";
    case kFileNotFound:
        return "File not found";
    case kAudioSettings:
        return "Check your audio settings";
    case kUserCanceled:
        return "User canceled";
    default:
        return "Unspecified Error";
    }
}

// A negative start means the whole file and ignores the length. Start 0 already gives a slice key,
// so a file requested with start -1 and again with start 0 has two separate entries.
juce::String MediaReaderFactory::makeReaderKey (const juce::String& path, double startMs, double lengthMs)
{
    if (startMs < 0.0)
        return path;

    return path + "?start=" + juce::String (startMs) + "&lengthInMs=" + juce::String (lengthMs);
}

void MediaReaderFactory::releaseReader (juce::AudioFormatReader* reader)
{
    brio::MediaFormatTrasher::getInstance()->releaseReader (reader);
}

// The two flags and the job id are written only once the early returns are passed, and subRangeOut
// is only ever set to true, so the caller must initialise all three.
juce::AudioFormatReader* MediaReaderFactory::createReader (const juce::String& path, int& error,
                                                           bool preferVideoFormats, bool& silentOut,
                                                           bool& subRangeOut, double startMs, double lengthMs,
                                                           bool realMedia,
                                                           AsyncReaderCreationCallback* callback,
                                                           juce::int64& jobIdOut)
{
    error = kNoError;

    if (path.isEmpty())
    {
        error = kInvalidFile;
        return nullptr;
    }

    // The registry comes before the disk check, so a reader still registered is handed out even if
    // its file has since gone.
    if (auto* registered =
            brio::MediaFormatTrasher::getInstance()->findReader (makeReaderKey (path, startMs, lengthMs)))
        return registered;

    // Only real media is looked for on disk: silence never touches the file, so a silent stand-in for
    // live media ("device://…") is made too.
    if (realMedia && !remote_media::SeekableWebInputStream::isFetchable (path) &&
        (!juce::File::isAbsolutePath (path) || !juce::File (path).existsAsFile()))
    {
        error = kFileNotFound;
        return nullptr;
    }

    silentOut = !realMedia;

    if (lengthMs > 0.0 && startMs >= 0.0 && realMedia)
        subRangeOut = true;

    // The time in the hash gives repeated requests for one path different ids. The id to keep is
    // the one the book returns, not the hash passed in.
    const auto [id, stop] =
        requests->enter ((path + juce::String (juce::Time::currentTimeMillis())).hashCode64());
    jobIdOut = id;

    ReaderRequest request;
    request.path = path;
    request.preferVideoFormats = preferVideoFormats;
    request.startMs = startMs;
    request.lengthMs = lengthMs;
    request.realMedia = realMedia;
    request.jobId = id;
    request.callback = callback;

    jobPool->addJob (new AsyncCreateFullReader (*this, std::move (request), requests, stop), true);
    return nullptr;
}

void MediaReaderFactory::cancelRequest (juce::int64 jobId)
{
    requests->cancel (jobId);
}

// Matches the name a reader reports against the registered formats. Null is a normal answer:
// createMediaSource then wraps the reader plainly, without caching or streaming.
juce::AudioFormat* MediaReaderFactory::findFormatNamed (const juce::String& name) const
{
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        if (auto* format = formatManager.getKnownFormat (i); format->getFormatName() == name)
            return format;

    return nullptr;
}

bool MediaReaderFactory::canStream (const juce::AudioFormat* format) const
{
    return streamingFormats.contains (format);
}

bool MediaReaderFactory::fitsBudget (std::uint64_t bytes) const
{
    // Worked out in double, so multiplying by the percentage cannot overflow 64 bits. With 1000
    // bytes of memory the budget is 600; if caches hold 450, a need of 150 passes and 151 fails,
    // however much is available. Unknown memory (0) leaves room only for a need of 0.
    const auto total = static_cast<double> (juce::jmin (memory.physical(), memory.limit()));
    const auto budget = std::round (total * kMemoryBudgetPercent / 100.0);
    const auto held = std::round (brio::CachedByteCount::get());
    const auto remaining = held < budget ? budget - held : 0.0;
    const auto need = static_cast<double> (bytes);

    return need <= static_cast<double> (memory.available()) && need <= remaining;
}

// Past the null check the reader is consumed on every path, failures included, so the caller must
// not delete it or use it again.
brio::MediaSource* MediaReaderFactory::createMediaSource (const juce::String& path,
                                                          juce::AudioFormatReader*& reader, int& error,
                                                          bool silent, bool subRange, double startMs,
                                                          double lengthMs, int cacheOption)
{
    error = kNoError;

    if (reader == nullptr)
    {
        error = kNoReader;
        return nullptr;
    }

    // A reader that is already of the extended type, as those from the registry are, is neither
    // wrapped nor registered again; `made` marks the readers this call has to wrap.
    auto* chosen = dynamic_cast<brio::ExtendedAudioFormatReader*> (reader);
    const bool made = chosen == nullptr;
    bool streamed = false;

    if (made && silent)
    {
        auto* silence = dynamic_cast<brio::SilentAudioReader*> (reader);
        chosen = silence != nullptr ? new brio::ExtendedSilentAudioFormatReader (silence)
                                    : new brio::ExtendedAudioFormatReader (reader, true);
        reader = nullptr;

        auto* source = new brio::MediaSource (chosen); // silence is never registered
        source->setMediaRange (subRange, silent, startMs, lengthMs);
        return source;
    }

    if (made)
    {
        // The name must be read before the next statement empties `reader`.
        auto* format = findFormatNamed (reader->getFormatName());
        auto* source = std::exchange (reader, nullptr);

        if (format == nullptr)
        {
            chosen = new brio::ExtendedAudioFormatReader (source, true);
        }
        else
        {
            // The cache holds 2 bytes per sample of every channel.
            const auto need =
                2u * static_cast<std::uint64_t> (source->numChannels) *
                static_cast<std::uint64_t> (juce::jmax<juce::int64> (0, source->lengthInSamples));

            // Two channels of 10,000,000 frames need 40,000,000 bytes. A zero or negative length
            // needs 0, which always fits, so such a reader goes to the cache first and is sorted
            // out by the length check further down.
            if (fitsBudget (need))
            {
                chosen = new brio::ExtendedCachedAudioFormatReader (source, cacheOption);
            }
            else if (canStream (format))
            {
                chosen = new brio::ExtendedStreamedAudioFormatReader (source, true);
                streamed = true;
            }
            else
            {
                // Nothing has taken the source over yet, so it is deleted here.
                delete source;
                error = kFileTooBig;
                return nullptr;
            }
        }

        if (chosen->lengthInSamples <= 0)
        {
            auto* cached = dynamic_cast<brio::ExtendedCachedAudioFormatReader*> (chosen);
            juce::AudioFormatReader* uncached = nullptr;

            // A cache that decoded nothing may still sit on a usable source. The source has to be
            // taken out before `chosen` is deleted, since it would otherwise go with its wrapper.
            if (cached != nullptr && cached->getCachedFrames() <= 0 && format != nullptr &&
                canStream (format))
                uncached = cached->getCachedReader()->releaseSourceIfEmpty();

            delete chosen;
            chosen = nullptr;

            // Now the source's own length decides: if it reports frames it is streamed, otherwise
            // the file counts as invalid.
            if (uncached != nullptr && uncached->lengthInSamples > 0)
            {
                chosen = new brio::ExtendedStreamedAudioFormatReader (uncached, true);
                streamed = true;
            }
            else
            {
                delete uncached;
                error = kInvalidFile;
                return nullptr;
            }
        }
    }

    auto* source = new brio::MediaSource (chosen);

    // A streamed reader stays private to its media source, and without a path there is no key to
    // register under.
    if (made && !streamed && path.isNotEmpty())
    {
        auto* registered = chosen;

        // Two requests for one key can both be queued before either result is registered. The
        // later one is turned down here, and `registered` then names the reader to use in place of
        // the one just made.
        if (!brio::MediaFormatTrasher::getInstance()->addReader (makeReaderKey (path, startMs, lengthMs),
                                                                 registered))
        {
            delete source; // gives the reader just made back, which deletes it
            source = new brio::MediaSource (registered);
        }
    }

    reader = nullptr;
    source->setMediaRange (subRange, silent, startMs, lengthMs);
    return source;
}

// Looks up the bare path, so it finds whole files registered with a negative start, never slices.
juce::AudioFormatReader* MediaReaderFactory::createReaderForFile (const juce::File& file, bool preferFfmpeg)
{
    if (auto* registered = brio::MediaFormatTrasher::getInstance()->findReader (file.getFullPathName()))
        return registered;

    // The `true` makes the format delete the stream if opening fails, so nothing leaks when the
    // attempt falls through to the format manager.
    if (preferFfmpeg && ffmpegFormat->canHandleFile (file))
        if (auto stream = file.createInputStream())
            if (auto* reader = ffmpegFormat->createReaderFor (stream.release(), true))
                return reader;

    return formatManager.createReaderFor (file);
}

} // namespace torvane_engine
