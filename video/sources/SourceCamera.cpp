#include "video/sources/SourceCamera.h"

#include "video/sources/SourceTextures.h"
#include "video/sources/VideoDriver.h"
#include "video/core/VideoResolution.h"

#include <algorithm>
#include <cstring>

namespace video
{

std::vector<SourceCamera*> SourceCamera::cameraList;

namespace
{

    juce::String withoutPrefix (const juce::String& path)
    {
        return path.replace (SourceCamera::kPathPrefix, {}, true);
    }

    // The largest frame taken: the capture size the render options chose, else 1920 x 1080.
    juce::Point<int> largestCameraFrame()
    {
        const auto chosen = VideoResolution::getCaptureSize();
        return chosen.x > 0 && chosen.y > 0 ? chosen : juce::Point<int> (1920, 1080);
    }

    Ogre::PixelFormat formatFor (int bytesPerPixel)
    {
        return bytesPerPixel == 3 ? Ogre::PF_R8G8B8 : Ogre::PF_A8R8G8B8;
    }

    // Copies the frame's rows into a buffer of its size, rows of width x bytesPerPixel.
    void copyRows (const juce::Image::BitmapData& pixels, std::uint8_t* into, int bytesPerPixel)
    {
        const auto rowBytes = static_cast<size_t> (pixels.width) * static_cast<size_t> (bytesPerPixel);
        const auto sourceRowBytes =
            static_cast<size_t> (pixels.width) * static_cast<size_t> (pixels.pixelStride);
        for (int y = 0; y < pixels.height; ++y)
            std::memcpy (into + static_cast<size_t> (y) * rowBytes, pixels.getLinePointer (y),
                         std::min (rowBytes, sourceRowBytes));
    }

} // namespace

SourceCamera::SourceCamera() = default;

SourceCamera::~SourceCamera()
{
    forget();
}

SourceCamera* SourceCamera::findOpened (const juce::String& text)
{
    for (auto* camera : cameraList)
        if (camera->deviceIndexText == text)
            return camera;
    return nullptr;
}

bool SourceCamera::open (const juce::String& newPath, bool)
{
    const auto text = withoutPrefix (newPath);
    if (device != nullptr && text == deviceIndexText)
        return true; // a camera shared by several slots keeps its device
    deviceIndexText = text;
    const auto number = deviceIndexText.getIntValue();
    if (number < 1)
        return false;

    closeDevice();
    const auto largest = largestCameraFrame();
    device = CameraDevice::openDevice (number - 1, kMinWidth, kMinHeight, largest.x, largest.y, true);
    if (device == nullptr)
        return false;
    {
        const std::lock_guard<std::recursive_mutex> hold (lock);
        const auto w = device->getWidth(), h = device->getHeight(), bytes = device->getBytesPerPixel();
        if (w >= kMinWidth && w <= largest.x && h >= kMinHeight && h <= largest.y && bytes != 0)
        {
            width = w;
            height = h;
            bytesPerPixel = bytes;
        }
    }
    device->addListener (this);
    textureName = makeUniqueTextureName (deviceIndexText);
    return true;
}

bool SourceCamera::prepareTexture()
{
    if (device == nullptr || prepared)
        return false;
    prepared = recreateBuffers (-1, -1, false);
    return prepared;
}

bool SourceCamera::load (const juce::String& newPath)
{
    if (withoutPrefix (newPath) != deviceIndexText)
        return false;
    // Listed once installed: the list belongs to the render thread, the open may have run on a worker.
    if (device != nullptr && !listed && !privateUse)
    {
        cameraList.push_back (this);
        listed = true;
    }
    if (std::exchange (prepared, false))
    {
        const std::lock_guard<std::recursive_mutex> hold (lock);
        SourceTextures::upload (texture, images[front]);
        framesUploaded = framesCopied.load();
        return true;
    }
    // A camera another slot shows already has its texture: this slot binds the same one.
    if (texture && texture->getName() == textureName.toStdString())
        return true;
    return recreateBuffers (-1, -1);
}

bool SourceCamera::recreateBuffers (int w, int h, bool filled)
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    if (w == width && h == height)
        return false;
    w = w < 0 ? width : w;
    h = h < 0 ? height : h;
    const auto bytes =
        static_cast<size_t> (w) * static_cast<size_t> (h) * static_cast<size_t> (bytesPerPixel);
    if (w <= 0 || h <= 0 || bytes == 0)
        return false;

    for (auto& buffer : buffers)
        buffer.assign (bytes, 0);
    setWidth (w);
    setHeight (h);
    layImages();
    SourceTextures::remove (texture, textureName);
    texture = filled ? SourceTextures::createFrom (textureName, images[front])
                     : SourceTextures::createUnfilled (textureName, w, h, formatFor (bytesPerPixel));
    framesUploaded = framesCopied.load(); // the new texture shows the new, black buffers (now, or from load)
    texturesRecreated = true;
    return true;
}

void SourceCamera::layImages()
{
    for (size_t i = 0; i < 2; ++i)
        images[i].loadDynamicImage (buffers[i].data(), static_cast<Ogre::uint32> (width),
                                    static_cast<Ogre::uint32> (height), 1, formatFor (bytesPerPixel), false);
}

bool SourceCamera::stepRebuild()
{
    if (incoming.width == 0 || incoming.bytesPerPixel != bytesPerPixel)
    {
        // The frames came back to the shown size (or the pixel size changed): the texture made for them goes.
        incoming = {};
        if (nextTexture)
            SourceTextures::remove (nextTexture, nextTextureName);
        return false;
    }
    if (!nextTexture || static_cast<int> (nextTexture->getWidth()) != incoming.width ||
        static_cast<int> (nextTexture->getHeight()) != incoming.height)
    {
        if (nextTexture)
            SourceTextures::remove (nextTexture, nextTextureName);
        // A name of its own: the shown texture keeps the current one until the next step.
        nextTextureName = makeUniqueTextureName (deviceIndexText);
        nextTexture = SourceTextures::createUnfilled (nextTextureName, incoming.width, incoming.height,
                                                      formatFor (bytesPerPixel));
        if (!nextTexture)
            incoming = {}; // refused (logged): the camera stays at its size
        return true;
    }
    std::swap (buffers, incoming.buffers);
    front = incoming.front;
    width = incoming.width;
    height = incoming.height;
    incoming = {};
    layImages();
    SourceTextures::upload (nextTexture, images[front]);
    SourceTextures::remove (texture, textureName);
    texture = std::exchange (nextTexture, {});
    textureName = nextTextureName;
    framesUploaded = framesCopied.load();
    texturesRecreated = true;
    return true;
}

void SourceCamera::imageReceived (const juce::Image& image)
{
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    Incoming replaced; // freed after the lock is let go
    std::unique_lock<std::recursive_mutex> hold (lock);
    if (pixels.width == width && pixels.height == height)
    {
        replaced = std::exchange (incoming, {});
        auto& back = buffers[1 - front];
        if (!back.empty())
        {
            // Copied under the lock: a rebuild on the render thread frees and replaces these buffers.
            copyRows (pixels, back.data(), bytesPerPixel);
            front = 1 - front;
            ++framesCopied;
            frameCopied.signal();
        }
    }
    else if (pixels.width == incoming.width && pixels.height == incoming.height)
    {
        copyRows (pixels, incoming.buffers[1 - incoming.front].data(), incoming.bytesPerPixel);
        incoming.front = 1 - incoming.front;
    }
    else
    {
        // A new size: its buffers are made here, outside the lock the render thread takes every pass.
        Incoming fresh{pixels.width, pixels.height, bytesPerPixel, {}, 0};
        hold.unlock();
        const auto bytes = static_cast<size_t> (fresh.width) * static_cast<size_t> (fresh.height) *
                           static_cast<size_t> (fresh.bytesPerPixel);
        for (auto& buffer : fresh.buffers)
            buffer.assign (bytes, 0);
        if (bytes > 0)
            copyRows (pixels, fresh.buffers[0].data(), fresh.bytesPerPixel);
        hold.lock();
        if (bytes > 0)
            replaced = std::exchange (incoming, std::move (fresh));
    }
    if (incoming.width > 0)
    {
        incomingCopied = true;
        frameCopied.signal();
    }
    hold.unlock();
    firstFrameReceived = true;
    firstFrame.signal();
}

bool SourceCamera::update (bool)
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    if (stepRebuild())
        return true;
    // A frame goes up once, whichever slot showing the camera updates it.
    const auto copied = framesCopied.load();
    if (copied != framesUploaded)
    {
        SourceTextures::upload (texture, images[front]);
        framesUploaded = copied;
    }
    return true;
}

juce::String SourceCamera::getTextureName() const
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    return textureName;
}

bool SourceCamera::textureRecreated()
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    return std::exchange (texturesRecreated, false);
}

int SourceCamera::getWidth() const
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    return width;
}

int SourceCamera::getHeight() const
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    return height;
}

bool SourceCamera::setWidth (int w)
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    width = w;
    return true;
}

bool SourceCamera::setHeight (int h)
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    height = h;
    return true;
}

int SourceCamera::getBytesPerPixel() const
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    return bytesPerPixel;
}

bool SourceCamera::setBytesPerPixel (int bytes)
{
    const std::lock_guard<std::recursive_mutex> hold (lock);
    bytesPerPixel = bytes;
    return true;
}

bool SourceCamera::waitForFirstImage (int timeoutMs)
{
    if (!firstFrameReceived && !firstFrame.wait (timeoutMs) && !firstFrameReceived)
        return false;
    update (true);
    return true;
}

bool SourceCamera::waitForCopiedFrame (int timeoutMs)
{
    const auto copied = [this] { return framesCopied.load() > 0 || incomingCopied.load(); };
    if (!copied() && !frameCopied.wait (timeoutMs) && !copied())
        return false;
    // Frames of another size take two updates: their texture made, then filled.
    update (true);
    update (true);
    return true;
}

void SourceCamera::closeDevice()
{
    // Never under `lock`: the capture thread holds the device's lock while it waits for ours.
    if (device == nullptr)
        return;
    device->removeListener (this);
    device.reset();
}

bool SourceCamera::stop()
{
    if (useCount == 1)
        closeDevice();
    return true;
}

bool SourceCamera::unload()
{
    if (useCount > 1)
        return true;
    forget();
    return true;
}

void SourceCamera::forget()
{
    // A camera never installed (opened on a worker, then superseded) was never listed.
    if (std::exchange (listed, false))
        cameraList.erase (std::remove (cameraList.begin(), cameraList.end(), this), cameraList.end());
    closeDevice();
    prepared = false;
    const std::lock_guard<std::recursive_mutex> hold (lock);
    SourceTextures::remove (texture, textureName);
    if (nextTexture)
        SourceTextures::remove (nextTexture, nextTextureName);
    incoming = {};
    for (auto& buffer : buffers)
        buffer = {};
}

} // namespace video
