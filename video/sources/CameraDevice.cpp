#include "video/sources/CameraDevice.h"

namespace video
{

/** Waits for the stream's frames and hands them to the device until told to stop or the stream ends. */
class CameraDevice::CaptureThread : public juce::Thread
{
public:
    CaptureThread (CameraDevice& ownerToUse, CaptureStream& streamToUse)
        : juce::Thread ("VideoDataOutputQueue"), owner (ownerToUse), stream (streamToUse)
    {
    }

    ~CaptureThread() override { stopThread (-1); }

    void run() override
    {
        const std::function<void (const CaptureFrame&)> deliver = [this] (const CaptureFrame& frame)
        { owner.deliver (frame); };

        while (!threadShouldExit())
            if (stream.waitForFrame (kPollMs, deliver) == CaptureStream::Wait::ended)
                break; // unplugged or failed: end quietly, the device stays safe to delete
    }

private:
    // How long a wait may last before the thread looks at its stop request again.
    static constexpr int kPollMs = 50;

    CameraDevice& owner;
    CaptureStream& stream;
};

CameraDevice::CameraDevice (const juce::String& nameToUse, int indexToUse)
    : name (nameToUse), index (indexToUse)
{
}

CameraDevice::~CameraDevice()
{
    recording = false;
    thread.reset(); // joins: no frame is delivered after this
    stream.reset();
}

juce::StringArray CameraDevice::getAvailableDevices()
{
    return CaptureBackend::getCurrent().listDevices();
}

std::unique_ptr<CameraDevice> CameraDevice::openDevice (int index, int minWidth, int minHeight, int maxWidth,
                                                        int maxHeight, bool highQuality)
{
    // The capture always runs at the low size; the bounds and the quality are the caller's wishes only.
    juce::ignoreUnused (minWidth, minHeight, maxWidth, maxHeight, highQuality);

    auto& backend = CaptureBackend::getCurrent();
    const auto names = backend.listDevices();
    if (!juce::isPositiveAndBelow (index, names.size()))
        return nullptr;

    std::unique_ptr<CameraDevice> device (new CameraDevice (names[index], index));
    device->stream = backend.openStream (index, device->lastError);
    if (device->stream == nullptr)
    {
        if (device->lastError.isEmpty())
            device->lastError = "The camera could not be started";
        return device;
    }

    device->width = device->stream->getWidth();
    device->height = device->stream->getHeight();
    device->thread = std::make_unique<CaptureThread> (*device, *device->stream);
    device->thread->startThread();
    return device;
}

bool CameraDevice::isCapturing() const noexcept
{
    return thread != nullptr && thread->isThreadRunning();
}

void CameraDevice::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (lock);
    listeners.addIfNotAlreadyThere (listener);
    numListeners = listeners.size();
}

void CameraDevice::removeListener (Listener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl (lock);
    listeners.removeAllInstancesOf (listener);
    numListeners = listeners.size();
}

void CameraDevice::deliver (const CaptureFrame& frame)
{
    // Nobody listening: drop the frame before paying for its conversion.
    if (numListeners.load() == 0)
        return;

    const juce::ScopedLock sl (lock);
    // A fresh image per frame: a listener may keep the one it was given.
    auto image = converter.convert (frame);
    if (!image.isValid())
        return; // short, corrupt or impossibly sized: dropped

    width = image.getWidth();
    height = image.getHeight();
    // Last added first; a listener removing itself (or one below it) from inside the call is tolerated.
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i >= listeners.size())
            continue;
        listeners.getUnchecked (i)->imageReceived (image);
    }
}

std::unique_ptr<CameraDevice::ViewerComponent> CameraDevice::createViewerComponent()
{
    return std::make_unique<ViewerComponent> (*this);
}

void CameraDevice::startRecordingToFile (const juce::File& file, int quality)
{
    juce::ignoreUnused (file, quality);
    recording = true;
}

void CameraDevice::stopRecording()
{
    recording = false;
}

CameraDevice::ViewerComponent::ViewerComponent (CameraDevice& deviceToShow) : device (deviceToShow)
{
    setOpaque (true);
    setSize (436, 260);
    device.addListener (this);
}

CameraDevice::ViewerComponent::~ViewerComponent()
{
    device.removeListener (this);
    cancelPendingUpdate();
}

juce::Image CameraDevice::ViewerComponent::getLatestFrame() const
{
    const juce::ScopedLock sl (frameLock);
    return latest;
}

void CameraDevice::ViewerComponent::imageReceived (const juce::Image& image)
{
    {
        const juce::ScopedLock sl (frameLock);
        latest = image;
    }
    triggerAsyncUpdate();
}

void CameraDevice::ViewerComponent::handleAsyncUpdate()
{
    repaint();
}

void CameraDevice::ViewerComponent::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    const auto frame = getLatestFrame();
    if (frame.isValid())
        g.drawImageWithin (frame, 0, 0, getWidth(), getHeight(), juce::RectanglePlacement::centred);
}

} // namespace video
