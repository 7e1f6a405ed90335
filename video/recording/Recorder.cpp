#include "video/recording/Recorder.h"

#include "video/recording/RecordMuxerHvVideo.h"
#include "video/recording/RecorderEncoderHvVideo.h"
#include "video/recording/RecordingResolution.h"
#include "video/resources/ShaderResources.h"

#include "foundation/core/BinaryNotification.h"
#include "foundation/core/NullaryNotification.h"
#include "foundation/core/UnaryNotification.h"

#include <OgreException.h>
#include <OgreHardwarePixelBuffer.h>

#include <sys/stat.h>
#include <unistd.h>

namespace video
{
namespace recorder_notifications
{
    using Started = core::UnaryNotification<Recorder, RecorderListener, VideoRecordDetails,
                                            &RecorderListener::videoRecorderStarted>;
    using Stopped =
        core::NullaryNotification<Recorder, RecorderListener, &RecorderListener::videoRecorderStopped>;
    using MissedFrame =
        core::UnaryNotification<Recorder, RecorderListener, int, &RecorderListener::videoRecorderMissedFrame>;
    using MuxStarted =
        core::NullaryNotification<Recorder, RecorderListener, &RecorderListener::videoRecorderMuxStarted>;
    using MuxProgress = core::UnaryNotification<Recorder, RecorderListener, double,
                                                &RecorderListener::videoRecorderMuxProgress>;
    using MuxStopped =
        core::NullaryNotification<Recorder, RecorderListener, &RecorderListener::videoRecorderMuxStopped>;
    using NotStarted = core::UnaryNotification<Recorder, RecorderListener, juce::String,
                                               &RecorderListener::videoRecorderNotStarted>;
    using Success = core::BinaryNotification<Recorder, RecorderListener, juce::String, double,
                                             &RecorderListener::videoRecorderSuccess>;
    using NotJoined = core::BinaryNotification<Recorder, RecorderListener, juce::String, double,
                                               &RecorderListener::videoRecorderNotJoined>;

    constexpr std::uint64_t kCacheFileBlockBytes = 921600;

    /** The cache's folder, made ours alone: created when missing, a real folder (no link) owned by us,
        0700. */
    bool preparePrivateFolder (const juce::File& folder)
    {
        folder.createDirectory();
        struct stat info
        {
        };
        const auto path = folder.getFullPathName();

        if (::lstat (path.toRawUTF8(), &info) != 0 || !S_ISDIR (info.st_mode) || info.st_uid != ::geteuid())
            return false;

        return (info.st_mode & 0777) == 0700 || ::chmod (path.toRawUTF8(), 0700) == 0;
    }
} // namespace recorder_notifications

using namespace recorder_notifications;

Recorder::Recorder (int index, Parts parts)
    : juce::Thread ("VideoRecorder"), encoder (std::move (parts.encoder)), clock (std::move (parts.clock)),
      makeMuxer (std::move (parts.makeMuxer)), makeCache (std::move (parts.makeCache)),
      resolutionIndex (index)
{
    if (encoder == nullptr)
        encoder = std::make_unique<RecorderEncoderHvVideo>();

    if (!makeMuxer)
        makeMuxer = [] (RecordMuxer::Host& host) { return std::make_unique<RecordMuxerHvVideo> (host); };

    if (!makeCache)
        makeCache = [] (std::uint64_t blockBytes)
        {
            return std::make_unique<FrameBlockPool> (kCacheBytes, blockBytes, FrameStorage::MappedFile,
                                                     getCacheFile());
        };

    // One clock for the cadence and the frames' timestamps.
    if (clock)
        encoder->setClock (clock);

    // At most one capture per block can be waiting, each of at most kMaxFramesPerCapture entries, so the
    // queues never grow while frames are appended.
    queueA.reserve ((size_t)FrameBlockPool::maxBlocks * kMaxFramesPerCapture);
    queueB.reserve ((size_t)FrameBlockPool::maxBlocks * kMaxFramesPerCapture);
}

Recorder::~Recorder()
{
    // A take still waiting for its cache never begins: whoever records its sound hears so. The cache, once
    // made, goes with the worker's work.
    if (cacheOrder != nullptr && isRecording())
    {
        recording = false;
        tell (NotStarted (videoPath));
    }

    stopRecording();

    // The thread finishes the take (closing the file, perhaps a long join): it is waited for, not killed.
    signalThreadShouldExit();
    waitForThreadToExit (-1);
}

void Recorder::tell (const core::Notification<Recorder, RecorderListener>& notification)
{
    Listeners::notify (this, notification);
}

juce::File Recorder::getCacheFile()
{
    return ShaderResources::getCacheFile().getSiblingFile ("halvorn_recordercache_x64.mem");
}

void Recorder::createCacheFile()
{
    const auto file = getCacheFile();

    if (!preparePrivateFolder (file.getParentDirectory()) || file.existsAsFile())
        return;

    FrameBlockPool written (kCacheBytes, kCacheFileBlockBytes, FrameStorage::MappedFile, file);
}

bool Recorder::prepareFrameBuffer (int newWidth, int newHeight)
{
    frameBytes = newWidth * newHeight * 4;

    // The cache on its way is divided for this size when it comes.
    if (cacheOrder != nullptr)
        return true;

    if (framePool != nullptr && framePool->totalSize() == kCacheBytes &&
        framePool->blockSize() == (std::uint64_t)frameBytes)
    {
        framePool->reset();
        return true;
    }

    framePool.reset();
    const auto file = getCacheFile();

    // An unusable folder leaves no pool: the start then refuses the take.
    if (!preparePrivateFolder (file.getParentDirectory()))
        return true;

    if (!cacheWorker)
    {
        framePool = makeCache ((std::uint64_t)frameBytes);
        return true;
    }

    // Mapping a file that is ready costs little. Writing one (a missing or cut cache file, or 100 MiB of a
    // file of our own while another take holds the cache) and syncing it would stall this thread.
    framePool = std::make_unique<FrameBlockPool> (kCacheBytes, (std::uint64_t)frameBytes,
                                                  FrameStorage::MappedFile, file, FileWrites::mapOnly);
    if (framePool->isValid())
        return true;

    framePool.reset();
    auto order = std::make_shared<CacheOrder>();
    cacheOrder = order;
    cacheWorker (
        [order, maker = makeCache, blockBytes = (std::uint64_t)frameBytes]
        {
            order->made = maker (blockBytes);
            order->ready.store (true, std::memory_order_release);
        });
    return true;
}

bool Recorder::takeMadeCache()
{
    if (cacheOrder == nullptr || !cacheOrder->ready.load (std::memory_order_acquire))
        return false;

    framePool = std::move (cacheOrder->made);
    cacheOrder.reset();

    // Ordered at the preparation; the start may have asked for another frame size since.
    if (framePool != nullptr && framePool->isValid() && framePool->blockSize() != (std::uint64_t)frameBytes)
        framePool->setBlockSize ((std::uint64_t)frameBytes);

    // Prepared only: the start finds the cache ready.
    if (!isRecording())
        return false;

    const auto stopAsked = stopRequested.exchange (false);
    const auto readBack = std::exchange (endingReadBack, nullptr);
    const auto end = std::exchange (endingAt, juce::Time());

    if (beginTake (takeStart) && stopAsked)
    {
        if (readBack)
            captureFramesBefore (readBack, end);
        stopRecording();
    }

    return true;
}

bool Recorder::startRecording (const juce::String& newVideoPath, const juce::String& newAudioPath,
                               const juce::String& newFilesList, int newWidth, int newHeight,
                               juce::Time askedAt)
{
    // A take still waiting for its cache gives way to this one.
    if (cacheOrder != nullptr && isRecording())
    {
        recording = false;
        tell (NotStarted (videoPath));
    }

    // A take still running, or one whose thread still finishes it, ends before the next one uses the
    // encoder and the cache.
    if (isRecording())
        stopRecording();

    if (isThreadRunning())
    {
        signalThreadShouldExit();
        waitForThreadToExit (-1);
    }

    // Whoever records the take's sound hears that its picture is not coming.
    const auto refuse = [&]
    {
        tell (NotStarted (newVideoPath));
        return false;
    };
    const auto fitBox = getRecordingResolution (resolutionIndex);

    if (fitBox.x <= 0 || fitBox.y <= 0 || newWidth <= 0 || newHeight <= 0)
        return refuse();

    stopRequested = false;
    const auto aspect = (double)newWidth / (double)newHeight;
    int fittedWidth = 0, fittedHeight = 0;

    if ((double)fitBox.x / (double)fitBox.y <= aspect)
    {
        fittedWidth = juce::jmin (fitBox.x, newWidth);
        fittedHeight = (int)(fittedWidth / aspect);
    }
    else
    {
        fittedHeight = juce::jmin (fitBox.y, newHeight);
        fittedWidth = (int)(aspect * fittedHeight);
    }

    width = fittedWidth;
    height = fittedHeight;

    if (fittedWidth <= 0 || fittedHeight <= 0)
        return refuse();

    videoPath = newVideoPath;
    audioPath = newAudioPath;
    filesList = newFilesList;
    prepareFrameBuffer (fittedWidth, fittedHeight);

    if (cacheOrder != nullptr)
    {
        // The take begins once its cache is made; its time runs from now (or the ask) all the same.
        const auto asked = now();
        takeStart = askedAt != juce::Time() && askedAt < asked ? askedAt : asked;
        recording = true;
        return true;
    }

    return beginTake (askedAt);
}

bool Recorder::beginTake (juce::Time askedAt)
{
    // A cache that could not be mapped (a full disk, an unusable folder) would hand out no block.
    if (framePool == nullptr || !framePool->isValid() || framePool->capacity() <= 0 ||
        !encoder->open (videoPath, width.load(), height.load()))
    {
        const auto refused = videoPath;
        videoPath.clear();
        framePool.reset();
        recording = false;
        tell (NotStarted (refused));
        return false;
    }

    missedFrames = 0;
    // The periods between the ask and the encoder's opening are the take's too: the picture keeps time
    // with the sound it is joined to.
    const auto opened = now();
    takeStart = askedAt != juce::Time() && askedAt < opened ? askedAt : opened;
    nextPeriod = 0;
    recording = true;

    if (encoder->threaded != 0)
        startThread();

    tell (Started ({juce::File(), juce::File (videoPath)}));
    return true;
}

bool Recorder::isFrameDue() const
{
    return recording.load() && !stopRequested.load() && cacheOrder == nullptr &&
           (now() - takeStart).inMilliseconds() >= nextPeriod * kFrameIntervalMs;
}

Recorder::ReadBack Recorder::readBackOf (const Ogre::TexturePtr& texture)
{
    return [texture] (const Ogre::PixelBox& box)
    {
        const auto& buffer = texture->getBuffer();
        buffer->blitToMemory (Ogre::Box (0, 0, buffer->getWidth(), buffer->getHeight()), box);
    };
}

bool Recorder::captureFrame (const Ogre::TexturePtr& texture)
{
    return texture && captureFrameFrom (readBackOf (texture));
}

bool Recorder::captureFramesBefore (const Ogre::TexturePtr& texture, juce::Time end)
{
    return texture && captureFramesBefore (readBackOf (texture), end);
}

bool Recorder::captureFrameFrom (const ReadBack& readBack)
{
    if (!isFrameDue())
        return false;

    // Every period begun since the last capture gets a frame; the first of them is the period due.
    return captureThrough (readBack,
                           (std::int64_t) ((now() - takeStart).inMilliseconds() / kFrameIntervalMs));
}

bool Recorder::captureFramesBefore (const ReadBack& readBack, juce::Time end)
{
    if (!recording.load() || stopRequested.load() || end <= takeStart)
        return false;

    // A take waiting for its cache gets them once it has begun.
    if (cacheOrder != nullptr)
    {
        endingReadBack = readBack;
        endingAt = end;
        return false;
    }

    // The last period that began before the end.
    const auto elapsed = (end - takeStart).inMilliseconds();
    const auto last = (std::int64_t) ((elapsed + kFrameIntervalMs - 1) / kFrameIntervalMs) - 1;
    return last >= nextPeriod && captureThrough (readBack, last);
}

bool Recorder::captureThrough (const ReadBack& readBack, std::int64_t current)
{
    // The take's first capture fills every period since the start, however late the render loop gives
    // its first picture (the first pass over a new render texture may take a second or more): the
    // picture starts with the sound. The most it gives is what the queues hold without growing.
    const auto most = nextPeriod == 0 ? (std::int64_t)FrameBlockPool::maxBlocks * kMaxFramesPerCapture
                                      : (std::int64_t)kMaxFramesPerCapture;
    const auto firstPeriod = std::max (nextPeriod, current - most + 1);
    const auto count = (int)(current - firstPeriod + 1);
    nextPeriod = current + 1;

    if (encoder->threaded != 0 && framePool->freeCount() == 0)
    {
        tell (MissedFrame (++missedFrames));
        return false;
    }

    auto* block = framePool->acquire ((std::uint64_t)frameBytes);

    if (block == nullptr)
        return false;

    const Ogre::PixelBox box ((uint32_t)width.load(), (uint32_t)height.load(), 1, Ogre::PF_A8R8G8B8, block);

    try
    {
        readBack (box);
    }
    catch (const std::exception&)
    {
        framePool->release (block);
        return false;
    }

    return submitFrames (box, firstPeriod, count);
}

bool Recorder::submitFrames (const Ogre::PixelBox& box, std::int64_t firstPeriod, int count)
{
    const auto timestampOf = [&] (int i)
    { return encoder->timestampAt ((double)((firstPeriod + i) * kFrameIntervalMs)); };
    // A frame's index is its period's number from 1: a dropped frame leaves its index unused.
    const auto indexOf = [&] (int i) { return (int)(firstPeriod + i + 1); };

    if (encoder->threaded != 0)
    {
        // The repeats share the block; the last entry gives it back once all of them are encoded.
        const std::lock_guard<std::mutex> hold (queueLock);
        for (int i = 0; i < count; ++i)
            producerQueue->push_back ({box, timestampOf (i), indexOf (i), i == count - 1});
        return true;
    }

    bool encoded = true;
    for (int i = 0; i < count; ++i)
        encoded = encoder->encodeFrame (box, timestampOf (i), indexOf (i)) && encoded;
    framePool->release (box.data);
    return encoded;
}

void Recorder::run()
{
    while (!threadShouldExit())
    {
        drain();
        wait (1);
    }

    tell (Stopped());
    drain();
    finish();
}

void Recorder::drain()
{
    {
        const std::lock_guard<std::mutex> hold (queueLock);
        std::swap (consumerQueue, producerQueue);
    }

    for (auto& entry : *consumerQueue)
    {
        encoder->encodeFrame (entry.box, entry.timestamp, entry.index);

        if (entry.ownsBlock)
            framePool->release (entry.box.data);
    }

    consumerQueue->clear();
}

void Recorder::stopRecording()
{
    if (!isRecording() || stopRequested.exchange (true))
        return;

    // A take waiting for its cache stops as soon as it has begun.
    if (cacheOrder != nullptr)
        return;

    if (encoder->threaded != 0 && isThreadRunning())
        signalThreadShouldExit();
    else
        finish();
}

void Recorder::finish()
{
    tell (Stopped());

    if (encoder->close() && muxRecording())
    {
        const auto files =
            keepAudio ? filesList + ";" + audioPath + ";" + videoPath : filesList + ";" + videoPath;
        tell (Success (files, encoder->duration()));
    }
    else
    {
        // Neither a video that did not close nor a failed join deletes anything: the sound is whole and is
        // there to be filed, beside the silent picture.
        tell (NotJoined (filesList + ";" + audioPath + ";" + videoPath, encoder->duration()));
    }

    framePool.reset();
    videoPath.clear();
    recording = false;

    // A finished recorder tells nobody any more.
    while (getNumListeners() > 0)
        removeListener (getListener (0));
}

bool Recorder::muxRecording()
{
    tell (MuxStarted());
    auto muxer = makeMuxer (*this);
    auto joined = false;

    if (muxer != nullptr)
    {
        muxer->mux (juce::File (audioPath), juce::File (videoPath));
        joined = muxer->succeeded;
    }

    muxer.reset();
    tell (MuxStopped());
    return joined;
}

void Recorder::videoRecorderMuxProgress (double progress)
{
    tell (MuxProgress (progress));
}

} // namespace video
