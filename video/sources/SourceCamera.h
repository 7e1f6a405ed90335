#pragma once

#include "video/sources/CameraDevice.h"
#include "video/sources/Source.h"

#include <OGRE/OgreImage.h>
#include <OGRE/OgreTexture.h>

#include <array>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace video
{

/** A live camera ("device://" + its number counted from 1): frames arrive on the device's capture
    thread into a back buffer, swapped with the front one the render thread uploads. One object serves
    every slot that shows the same camera. */
class SourceCamera : public Source, private CameraDevice::Listener
{
public:
    /** The path scheme of a camera, followed by its number counted from 1; matched in any letter case. */
    static constexpr const char* kPathPrefix = "device://";

    /** The smallest frame size taken from a device. */
    static constexpr int kMinWidth = 100;
    static constexpr int kMinHeight = 100;

    /** A 128 x 128 camera source, 4 bytes per pixel, no device. Render thread. */
    SourceCamera();

    /** Closes the device and frees texture and buffers, whoever still holds it. Render thread. */
    ~SourceCamera() override;

    juce::String getTypeName() const override { return "SourceCamera"; }

    /** Opens the numbered device (the prefix removed in any letter case) and listens to it; false for a
        number below 1 or a device that cannot be opened. An already open source of that number stays as it
        is. Render thread, or a worker before the source is installed. */
    bool open (const juce::String& path, bool flag) override;

    /** Makes the frame buffers and the texture (its content not written yet, one creation) in the pass
        before the install's load, which then lists the camera and fills the texture with the front
        buffer. Render thread. */
    bool prepareTexture() override;

    /** Lists the opened camera for sharing (findOpened) and makes buffers and texture at the current size
        unless prepareTexture or another slot's install made them (a shared camera keeps its texture);
        false for another device's path. Render thread. */
    bool load (const juce::String& path) override;

    bool isReusable() const override { return false; }

    /** Opening a device takes a while and touches no list: a new camera is opened on a worker. */
    bool opensOffRenderThread() const override { return true; }

    /** Closes the device and frees texture and buffers, unless other slots still hold the source. Render
        thread. */
    bool unload() override;

    /** Closes the device when this is the last holder; the capture thread's frame in progress is waited
        for. Any thread. */
    bool stop() override;

    /** The shown texture's name; a rebuild for frames of another size gives the new texture a name of its
        own. Render thread. */
    juce::String getTextureName() const override;
    int getWidth() const override;
    int getHeight() const override;
    bool setWidth (int w) override;
    bool setHeight (int h) override;

    /** Uploads the latest frame unless it is up already; true. Frames of another size are kept in buffers
        of their size, and their texture is rebuilt over two calls: one makes it, the next fills it with the
        latest of those frames and shows it (textureRecreated), the old texture showing its last frame
        until then. So no call makes and fills a texture, and no frame shows black or at another size.
        Called once a pass, however many slots show the camera. Render thread. */
    bool update (bool force) override;

    /** True once after buffers and texture were made anew; reading clears it. Render thread. */
    bool textureRecreated() override;

    /** Bytes per pixel of the buffers. Render thread. */
    virtual int getBytesPerPixel() const;

    /** Stores the bytes per pixel used by the next rebuild; true. Render thread. */
    virtual bool setBytesPerPixel (int bytes);

    /** Waits for the first frame at most timeoutMs, then uploads it; false when none came. Not on the
        capture thread. */
    bool waitForFirstImage (int timeoutMs = 5000);

    /** Waits at most timeoutMs until a frame reached the buffers that `load` made or buffers of its own
        size (a frame that came before them counts for waitForFirstImage only), then updates until it is
        shown; false on time-out. Render thread. */
    bool waitForCopiedFrame (int timeoutMs);

    /** Keeps this camera out of the shared list (a picture grab's own camera, which no slot may take).
        Before load. */
    void keepPrivate() noexcept { privateUse = true; }

    /** The opened camera source of that number text, or null. Render thread. */
    static SourceCamera* findOpened (const juce::String& deviceIndexText);

    /** The device, or null (tests). Render thread. */
    CameraDevice* getDevice() const noexcept { return device.get(); }

private:
    /** Frames of a size other than the shown one, in buffers of that size made on the capture thread. */
    struct Incoming
    {
        int width = 0, height = 0, bytesPerPixel = 0;
        std::array<std::vector<std::uint8_t>, 2> buffers; // [front] is the latest
        size_t front = 0;
    };

    void imageReceived (const juce::Image& image) override;
    /** One step of a rebuild for the incoming frames (texture made, or filled and shown); false when
        there is none. Under `lock`, render thread. */
    bool stepRebuild();
    void layImages();
    /** Makes buffers and texture at that size (-1: the current one); the texture holds the black front
        buffer, or nothing yet unless filled. */
    bool recreateBuffers (int w, int h, bool filled = true);
    void closeDevice();
    void forget();

    juce::String textureName;
    juce::String deviceIndexText;
    mutable std::recursive_mutex lock; // buffers, images, textures, their names, sizes, incoming frames
    bool texturesRecreated = false;
    std::array<Ogre::Image, 2> images;                // laid over the two buffers
    std::array<std::vector<std::uint8_t>, 2> buffers; // [front] is uploaded, the other filled
    size_t front = 0;
    std::unique_ptr<CameraDevice> device;
    Ogre::TexturePtr texture;
    std::atomic<bool> firstFrameReceived{false};
    juce::WaitableEvent firstFrame;
    std::atomic<int> framesCopied{0};
    int framesUploaded = 0; // framesCopied when the texture last took the front buffer; under `lock`
    juce::WaitableEvent frameCopied;
    int width = 128, height = 128;
    int bytesPerPixel = 4;
    Incoming incoming;            // none while width is 0
    Ogre::TexturePtr nextTexture; // made for the incoming frames, filled and shown by the next step
    juce::String nextTextureName;
    std::atomic<bool> incomingCopied{false};

    bool listed = false;                          // in cameraList; render thread
    bool prepared = false;                        // prepareTexture made the texture load uses; render thread
    bool privateUse = false;                      // never listed
    static std::vector<SourceCamera*> cameraList; // render thread only
};

} // namespace video
