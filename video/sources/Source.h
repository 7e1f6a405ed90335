#pragma once

#include <juce_core/juce_core.h>

#include <OGRE/OgreVector.h>

#include <atomic>

namespace video
{

class FrameBlockPool;
class SamplerCoreRenderTree;

/** What one sampler slot shows: a source turns one media path (a camera, a video file, a picture, a
    shader, an inter-application input, generated noise or nothing) into an Ogre texture the slot's plane
    samples. Lives on the render thread unless an operation says otherwise. */
class Source
{
public:
    /** The loop mode: positions past the end wrap around. */
    static constexpr int kPlayModeLoop = 0;

    /** The play-once mode: no wrap-around at the end. */
    static constexpr int kPlayModeOnce = 1;

    /** A source with no path, used once. Render thread. */
    Source();

    /** Counts the instance down. Render thread (or the message thread when no render thread is needed). */
    virtual ~Source();

    Source (const Source&) = delete;
    Source& operator= (const Source&) = delete;

    /** The class's type name ("SourceCamera", "SourceEmpty" ...). Any thread. */
    virtual juce::String getTypeName() const { return {}; }

    /** Opens the media named by path; the flag goes to the video-file opener. Render thread. */
    virtual bool open (const juce::String& path, bool flag);

    /** Builds the texture for an opened path and starts producing frames. Render thread. */
    virtual bool load (const juce::String& path);

    /** Makes the texture that load will use, without writing it, so that an install spreads its uploads
        over two passes; true when it made one. Render thread, before load. */
    virtual bool prepareTexture() { return false; }

    /** Whether prepareTexture still has a texture to make: true once Ogre refused it, so that the install
        asks again in a later pass instead of making and filling the texture in one. Render thread. */
    virtual bool awaitsTexture() const { return false; }

    /** Whether load would decode the media again on the render thread (a picture lets go of what open
        decoded once it is shown): such a kept source is not taken back in place of a new one that holds
        its media decoded by a worker. Render thread. */
    virtual bool decodesAgainOnLoad() const { return false; }

    /** The path the source was opened with. Render thread. */
    virtual juce::String getPath() const { return path; }

    /** Whether the tree may reopen this object with another path of the same type. Render thread. */
    virtual bool isReusable() const { return true; }

    /** Whether open touches nothing of the render thread, so that a new source may be opened on a worker
        before it is installed (a slow open then never holds a render pass). Any thread. */
    virtual bool opensOffRenderThread() const { return false; }

    /** Whether the source must be released on the render thread. Any thread. */
    virtual bool needsRenderThreadRelease() const { return false; }

    /** Whether the media is a timed file. Render thread. */
    virtual bool isTimedMedia() const { return false; }

    /** Whether the media can be sought. Render thread. */
    virtual bool isSeekableMedia() const { return false; }

    /** The media's rate. Render thread. */
    virtual float getMediaRate() const { return 0.0f; }

    /** The texture-coordinate scale the plane applies. Render thread. */
    virtual Ogre::Vector2 getTextureScale() const { return {1.0f, 1.0f}; }

    /** Forgets the opened media so that open can run again. Render thread. */
    virtual bool close() { return false; }

    /** Releases texture, buffers and devices. Render thread. */
    virtual bool unload() { return false; }

    /** Stops producing frames. Render thread. */
    virtual bool stop() { return true; }

    /** Sets a named parameter from four values; true when the name was handled. Render thread. */
    virtual bool setParameter (const juce::String& name, double a, double b, double c, double d);

    /** Sets a named input. Render thread. */
    virtual bool setInput (const juce::String& name, const juce::var& value);

    /** The Ogre texture the source renders into (empty when none). Render thread. */
    virtual juce::String getTextureName() const { return {}; }

    /** The texture filter for the plane: 0 none, 1 bilinear, 2 trilinear, 3 anisotropic. Render thread. */
    virtual int getTextureFiltering() const { return 1; }

    /** The size of the texture content in pixels. Render thread. */
    virtual int getWidth() const { return 0; }
    virtual int getHeight() const { return 0; }

    /** setWidth (w), and only when that succeeded setHeight (h), whose result it answers. Render thread. */
    bool setSize (int w, int h);

    /** Stores a requested size; false when the class takes none. Render thread. */
    virtual bool setWidth (int w);
    virtual bool setHeight (int h);

    /** Brings the texture up to date; true when its content changed. Render thread, every frame. */
    virtual bool update (bool force);

    /** Whether the tree feeds setMediaPosition every frame. Render thread. */
    virtual bool followsMediaPosition() const { return false; }

    /** The pad's media position in milliseconds (negative: not playing). Render thread. */
    virtual void setMediaPosition (double ms);

    /** The pad's play time in milliseconds. Render thread. */
    virtual void setPlayTime (double ms);

    /** Whether the tree feeds setPlayTime every frame. Render thread. */
    virtual bool followsPlayTime() const { return false; }

    /** The slot's source flag: false while the pad's audio comes from a substitute track. Render thread. */
    virtual void setSourceFlag (bool on) { sourceFlag = on; }

    /** The stored source flag. Render thread. */
    bool getSourceFlag() const noexcept { return sourceFlag; }

    /** Whether the media played to its end and the slot must be connected again. Render thread. */
    virtual bool hasEnded() { return false; }

    /** Stores the play mode (kPlayModeLoop or kPlayModeOnce). Render thread. */
    virtual void setPlayMode (int mode) { playMode = mode; }

    /** True exactly once after the source made a new texture; reading clears it. Render thread. */
    virtual bool textureRecreated() { return false; }

    /** The slot's active flag. Render thread. */
    virtual void setActive (bool active);

    /** The render tree that owns the source (not owned). Render thread. */
    virtual void setRenderTree (SamplerCoreRenderTree* tree);

    /** Whether any slot holds the source. Render thread. */
    bool isInUse() const noexcept { return useCount > 0; }

    /** The number of slots holding this very object. Render thread. */
    int getUseCount() const noexcept { return useCount; }

    /** Adds delta to the use count and answers the new count. Render thread. */
    int addUse (int delta) noexcept { return useCount += delta; }

    /** The stored play mode. Render thread. */
    int getPlayMode() const noexcept { return playMode; }

    /** Stores path, then answers open (path, flag). Render thread. */
    bool openPath (const juce::String& newPath, bool flag);

    /** A new or shared source for the path, or null: an empty path is the colour placeholder,
        "device://" a camera (shared between slots), a video file a threaded client given the frame
        memory, "frameshare://" an inter-application input, a ".glsl" or ".hlsl" file a shader source, a
        picture a still picture, "noise:" noise;
        audio files, remote tracks and anything else give none. Render thread. */
    static Source* create (const juce::String& path, bool openFlag, bool doOpen, bool doLoad,
                           FrameBlockPool* clientCompanion = nullptr,
                           FrameBlockPool* clientCompanionArgument = nullptr,
                           SamplerCoreRenderTree* renderTree = nullptr);

    /** Sources alive in the process. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load (std::memory_order_relaxed); }

    /** Opens made on the render thread by any source of the process so far. Any thread. */
    static int getRenderThreadOpens() noexcept { return renderThreadOpens.load (std::memory_order_relaxed); }

    /** Decoding runs made on the render thread by any source of the process so far. Any thread. */
    static int getRenderThreadDecodes() noexcept
    {
        return renderThreadDecodes.load (std::memory_order_relaxed);
    }

    /** Clips closed (their decoders ended) on the render thread so far. Any thread. */
    static int getRenderThreadClipCloses() noexcept
    {
        return renderThreadClipCloses.load (std::memory_order_relaxed);
    }

    /** Counts a clip's close when the caller is the render thread. Any thread. */
    static void noteClipClose() noexcept;

    /** Counts a decoding run when the caller is the render thread. Any thread. */
    static void noteDecodingRun() noexcept;

protected:
    juce::String path;
    int playMode = kPlayModeLoop;
    int useCount = 1;
    bool sourceFlag = true;

private:
    static std::atomic<int> instanceCount;
    static std::atomic<int> renderThreadOpens;
    static std::atomic<int> renderThreadDecodes;
    static std::atomic<int> renderThreadClipCloses;
};

} // namespace video
