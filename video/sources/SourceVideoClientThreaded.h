#pragma once

#include "video/sources/Source.h"
#include "video/sources/SourceVideoClientImageCache.h"
#include "video/sources/SourceVideoServerPool.h"
#include "video/sources/VideoDriverBase.h"

#include <atomic>
#include <memory>

namespace video
{

class FrameBlockPool;

/** A video file in one slot: a server pool decodes ahead of the pad's position into the client's picture
    lists on threads of its own, and every frame the render thread picks the picture for the position and
    hands it to the driver. The render thread never decodes. */
class SourceVideoClientThreaded : public Source
{
public:
    /** The motion classes of the position. */
    enum SyncState
    {
        unchanged = 0,
        forward = 1,
        slowForward = 2,
        backward = 3,
        fastForward = 5,
        fastBackward = 6
    };

    /** A client drawing through driver, or a VideoDriver of its own when none is given. Render thread. */
    explicit SourceVideoClientThreaded (std::unique_ptr<VideoDriverBase> driver = nullptr);

    /** Stops and closes the pool, releases the lists and the driver. Render thread. */
    ~SourceVideoClientThreaded() override;

    /** Stores the frame memories of the main and the alternate list (either may be null). Render thread,
        before open. */
    void setFrameMemory (FrameBlockPool* main, FrameBlockPool* alternate);

    juce::String getTypeName() const override { return "SourceVideoClientThreaded"; }

    /** Opening starts the servers, decodes and seeks: a new client is opened on a worker. */
    bool opensOffRenderThread() const override { return true; }

    /** Opens the servers on the file and divides the frame memory; false when the file cannot be opened or
        gives no pictures (pool and lists kept). Render thread, or a worker before the source is installed.
     */
    bool open (const juce::String& path, bool allowHardwareDecoder) override;

    /** Makes the texture and starts decoding; false for another file than the servers hold. Render
        thread. */
    bool load (const juce::String& path) override;

    /** Makes the texture of the opened file unwritten; load then only fills it black. Render thread. */
    bool prepareTexture() override;

    bool isTimedMedia() const override { return true; }
    bool isSeekableMedia() const override { return true; }
    float getMediaRate() const override { return 0.0f; }

    /** Stops decoding and closes the file, keeping pool and lists; true. Render thread. */
    bool close() override;

    /** Stops decoding; true. Render thread. */
    bool unload() override;

    /** The pad's cue, locator, loop and partial-track notifications; true for the cue, locator and loop
        names. Render thread. */
    bool setParameter (const juce::String& name, double a, double b, double c, double d) override;

    juce::String getTextureName() const override { return textureName; }
    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    bool setWidth (int w) override;
    bool setHeight (int h) override;

    /** Shows the picture for the position; true when the texture changed. Render thread, every frame. */
    bool update (bool force) override;

    bool followsMediaPosition() const override { return true; }

    /** Maps the pad's position (ms, negative or not finite: not playing) into the file. Render thread. */
    void setMediaPosition (double ms) override;

    /** Whether the pad plays backwards (three decreases in a row). Any thread. */
    bool isPlayingBackwards() const noexcept { return direction.load() == 3; }

    /** The requested file position, -1 when not playing. Any thread. */
    double getRequestedPosition() const noexcept { return position.load(); }

    /** The loop pass of the requested position. Any thread. */
    int getLoopPass() const noexcept { return loopPass.load(); }

    /** Whether an alternate frame memory was given. Any thread. */
    bool hasAlternateFrameMemory() const noexcept { return alternateFrameMemory != nullptr; }

    /** The picture lists, null before the first open. Any thread. */
    SourceVideoClientImageCache* getImageCache() const noexcept { return imageCache.get(); }

    /** Held for reading around every decoding step and frame choice, for writing by open. Any thread. */
    juce::ReadWriteLock& getAccessLock() noexcept { return accessLock; }

    /** The server pool, null before the first open. Render thread (tests). */
    SourceVideoServerPool* getServerPool() const noexcept { return serverPool.get(); }

    /** The driver. Render thread. */
    VideoDriverBase& getDriver() const noexcept { return *driver; }

    /** The motion class the last update computed. Render thread. */
    int getSyncState() const noexcept { return syncState; }

    /** Successive decreases of the position (0 to 3). Any thread. */
    int getDirection() const noexcept { return direction.load(); }

    /** Whether a play-once pad is past the end. Render thread. */
    bool isEnded() const noexcept { return ended; }

    /** The time of the picture last shown, -1 when none. Render thread. */
    double getLastShownTime() const noexcept { return lastShownTime; }

    /** The media duration and frame rate of the open file. Render thread. */
    double getDuration() const noexcept { return duration; }
    double getFrameRate() const noexcept { return frameRate; }

private:
    void classifyMotion();
    const SourceVideoClientImage* searchFrame (int list, double t) const;

    std::unique_ptr<VideoDriverBase> driver;
    std::unique_ptr<SourceVideoClientImageCache> imageCache;
    juce::ReadWriteLock accessLock;
    std::unique_ptr<SourceVideoServerPool> serverPool;
    juce::String textureName;
    bool ended = false;
    int lastState = 0;
    double lastShownTime = -1.0;
    double previousPosition = -1.0;
    double previousClock = -1.0;
    int syncState = 0;
    double lastPosition = -1.0;
    std::atomic<int> direction{0};
    std::atomic<double> position{-1.0};
    std::atomic<int> loopPass{0};
    bool ready = false;
    juce::String preparedPath; // the file whose texture prepareTexture made, not loaded yet
    double duration = 0.0;
    double frameRate = 0.0;
    int frameByteSize = 0;
    int width = 0, height = 0;
    FrameBlockPool* frameMemory = nullptr;
    FrameBlockPool* alternateFrameMemory = nullptr;
    double partialStart = 0.0;
    double partialLength = -1.0;
};

} // namespace video
