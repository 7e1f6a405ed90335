#pragma once

#include "video/core/FrameBlockPool.h"
#include "video/recording/RecordMuxer.h"
#include "video/recording/RecorderEncoder.h"
#include "video/recording/RecorderListener.h"

#include "foundation/core/Notifier.h"

#include <OgrePixelFormat.h>
#include <OgreTexture.h>

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace video
{

/** Records one take of the video output: grabs a frame of the render texture at most every 40 ms into a
    memory-mapped frame cache, hands the frames to the encoder on its own thread "VideoRecorder" (a threaded
    encoder) or on the render thread, and at the stop closes the file, joins the audio take into it and
    reports the files.

    The render thread makes, prepares, starts, feeds and stops it; with a threaded encoder the recorder's
    thread encodes, finishes and sends every notification after the stop. One recorder serves one take: a
    finished recorder has no listeners left. */
class Recorder : public core::Notifier<Recorder, RecorderListener>,
                 public juce::Thread,
                 public RecordMuxer::Host
{
public:
    /** The time source of the cadence (and, handed on, of the encoder's timestamps). */
    using Clock = std::function<juce::Time()>;

    /** Makes the joiner of a take, with the recorder as its host. */
    using MuxerMaker = std::function<std::unique_ptr<RecordMuxer> (RecordMuxer::Host&)>;

    /** Makes the frame cache for blocks of the size on the cache file, writing and syncing the file when it
        cannot be mapped as it is (missing, cut short, or held by another take: then a file of its own beside
        it); a pool that is not valid when it cannot. May take a second or more. Any thread. */
    using CacheMaker = std::function<std::unique_ptr<FrameBlockPool> (std::uint64_t blockBytes)>;

    /** Runs a piece of work once on a thread of its own, later; the caller does not wait for it. */
    using Worker = std::function<void (std::function<void()> work)>;

    /** What a recorder is made of; empty parts take the system's (the FFmpeg encoder and joiner, the
        system clock, the frame cache on the cache file). */
    struct Parts
    {
        std::unique_ptr<RecorderEncoder> encoder;
        Clock clock;
        MuxerMaker makeMuxer;
        CacheMaker makeCache;
    };

    using Listeners = core::Notifier<Recorder, RecorderListener>;

    /** The listener list's, not the thread's. Render thread. */
    using Listeners::addListener;
    using Listeners::removeListener;

    /** A recorder for the recording-resolution index (0 to 6). Render thread. */
    explicit Recorder (int resolutionIndex, Parts parts = {});

    /** Stops the take and waits for the thread to finish it (never killing it in FFmpeg or a join). Render
        thread. */
    ~Recorder() override;

    /** Keeps the audio take file after the join, or not. Render thread, before the stop. */
    void setKeepAudio (bool keep) noexcept { keepAudio = keep; }
    bool getKeepAudio() const noexcept { return keepAudio; }

    /** Has every later cache that needs its file written made by the worker instead of on the calling
        thread. Render thread, before the preparation. */
    void setCacheWorker (Worker worker) { cacheWorker = std::move (worker); }

    /** Sizes the frame cache for frames of the size: the cache of the same block size is emptied, another
        one made on the cache file. With a cache worker, only a file that is ready is mapped here; any other
        cache is ordered from the worker and arrives through takeMadeCache. True. Render thread. */
    bool prepareFrameBuffer (int width, int height);

    /** Takes the cache the worker has made, if it has: a take that waited for it begins now, and one asked
        to stop meanwhile gets its frames and stops at once. Whether a take began or was refused. Render
        thread, once each pass. */
    bool takeMadeCache();

    /** Whether the cache ordered from the worker has not come yet. Render thread. */
    bool isCacheOrdered() const noexcept { return cacheOrder != nullptr; }

    /** Starts a take of the size fitted into the resolution's box (never grown); false, with nothing
        notified, for an index outside 0 to 6, a cache that cannot be mapped or an encoder that does not open.
        The take's time runs from `askedAt` (the sound's take began then, and the render thread heard of it
        later), or from now when it is null or later: the first capture gives a frame to every period since.
        While its cache is still being made, the take is recording with no frame due, begins (or is refused)
        in the takeMadeCache that brings the cache, and keeps its time from the start. Render thread. */
    bool startRecording (const juce::String& videoPath, const juce::String& audioPath,
                         const juce::String& filesList, int width, int height, juce::Time askedAt = {});

    /** Whether a take is recording (from its start, while waiting for its cache, until its finish ends).
        Any thread. */
    bool isRecording() const noexcept { return recording.load(); }

    /** Whether the take was asked to stop. Any thread. */
    bool isStopRequested() const noexcept { return stopRequested.load(); }

    /** Whether a frame is due: recording, not stopping, and the take's next 40 ms period begun. Render
        thread. */
    bool isFrameDue() const;

    /** Captures a due frame from the texture's first surface (scaled by Ogre to the take's size) and hands
        it to the encoder; false when no frame was due, the cache was full or the read-back failed. Render
        thread. */
    bool captureFrame (const Ogre::TexturePtr& texture);

    /** Reads a frame back into the pixel box given (it may throw to drop the frame). */
    using ReadBack = std::function<void (const Ogre::PixelBox&)>;

    /** captureFrame with the read-back given. The frames sit on the take's 40 ms grid: a pass that comes
        later than one period hands the picture over once for every period begun since the last capture
        (at most kMaxFramesPerCapture), so a slow render loop still gives 25 frames a second. Render
        thread. */
    bool captureFrameFrom (const ReadBack& readBack);

    /** captureFrameFrom for every period that began before `end` (the sound's take ended then) and has no
        frame yet, whether due or not; false when there is none. Render thread, before the stop. */
    bool captureFramesBefore (const ReadBack& readBack, juce::Time end);

    /** captureFramesBefore from the texture's first surface. Render thread, before the stop. */
    bool captureFramesBefore (const Ogre::TexturePtr& texture, juce::Time end);

    /** The take's size; -1 before a start. Any thread. */
    int getWidth() const noexcept { return width.load(); }
    int getHeight() const noexcept { return height.load(); }

    /** Frames dropped in this take because the cache was full. Any thread. */
    int getMissedFrames() const noexcept { return missedFrames.load(); }

    /** The frame cache, or null. */
    const FrameBlockPool* getFramePool() const noexcept { return framePool.get(); }

    /** Asks the take to stop: the thread finishes it, else it is finished here. Nothing when idle or
        already stopping. Render thread. */
    void stopRecording();

    /** Writes the cache file ahead of the first take when it is missing. Any thread. */
    static void createCacheFile();

    /** The cache file: "halvorn_recordercache_x64.mem" in the user's own cache folder. Any thread. */
    static juce::File getCacheFile();

    /** "webm": the FFmpeg encoder's container. */
    static juce::String getVideoExtension() { return "webm"; }

    /** "OGG": the audio format a take with video is recorded in. */
    static juce::String getAudioExtension() { return "OGG"; }

    /** False: this system records with FFmpeg. */
    static bool usesAVFoundation() noexcept { return false; }

    /** The cache's usable size. */
    static constexpr std::uint64_t kCacheBytes = 104857600;

    /** The period of the take's frames. */
    static constexpr int kFrameIntervalMs = 40;

    /** The most frames one capture gives (a second of them); periods beyond are skipped. The take's first
        capture gives every period since the start (up to what the frame queues hold). */
    static constexpr int kMaxFramesPerCapture = 25;

    /** Hands the joiner's progress to the listeners. Joining thread. */
    void videoRecorderMuxProgress (double progress) override;

    /** keepAudio. */
    bool shouldKeepAudio() const override { return keepAudio; }

private:
    struct FrameEntry
    {
        Ogre::PixelBox box;
        std::int64_t timestamp = 0;
        int index = 0;
        bool ownsBlock = false;
    };

    /** A cache being made on the worker: the worker fills `made`, then sets `ready`. Shared with the work,
        so that a recorder deleted meanwhile leaves the cache to be deleted with the work. */
    struct CacheOrder
    {
        std::unique_ptr<FrameBlockPool> made;
        std::atomic<bool> ready{false};
    };

    void run() override;
    bool beginTake (juce::Time askedAt);
    void tell (const core::Notification<Recorder, RecorderListener>& notification);
    juce::Time now() const { return clock ? clock() : juce::Time::getCurrentTime(); }
    static ReadBack readBackOf (const Ogre::TexturePtr& texture);
    bool captureThrough (const ReadBack& readBack, std::int64_t lastPeriod);
    bool submitFrames (const Ogre::PixelBox& box, std::int64_t firstPeriod, int count);
    void drain();
    void finish();
    bool muxRecording();

    std::unique_ptr<RecorderEncoder> encoder;
    Clock clock;
    MuxerMaker makeMuxer;
    CacheMaker makeCache;
    Worker cacheWorker;
    std::shared_ptr<CacheOrder> cacheOrder; // render thread
    ReadBack endingReadBack; // render thread: the last frames of a take stopped while it waited
    juce::Time endingAt;
    const int joinerKind = 0;
    const int resolutionIndex;
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> recording{false};
    juce::String videoPath, audioPath, filesList;
    juce::Time takeStart;
    std::int64_t nextPeriod = 0; // the take's next 40 ms period without a frame
    std::atomic<int> width{-1}, height{-1};
    int frameBytes = 0;
    std::unique_ptr<FrameBlockPool> framePool;
    std::vector<FrameEntry> queueA, queueB;
    std::vector<FrameEntry>* consumerQueue = &queueA;
    std::vector<FrameEntry>* producerQueue = &queueB;
    std::mutex queueLock; // the append and the exchange, never the encoding
    std::atomic<int> missedFrames{0};
    bool keepAudio = false;

    JUCE_DECLARE_NON_COPYABLE (Recorder)
};

} // namespace video
