#pragma once

#include "video/sources/CameraFrameConverter.h"
#include "video/sources/CaptureBackend.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace video
{

/** A video capture device opened for capture: it delivers its frames as ARGB images to its listeners on
    its own "VideoDataOutputQueue" thread. */
class CameraDevice
{
public:
    /** Receives the frames of a device. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** A new frame, lent for the call. Called on the device's capture thread, under the device's lock:
            adding or removing listeners waits until the call returns. */
        virtual void imageReceived (const juce::Image& image) = 0;
    };

    /** A live preview of the device's frames, 436 x 260, the latest frame fitted on black. It listens to
        the device's own capture: a device streams to one owner only. The device must outlive it. */
    class ViewerComponent : public juce::Component, private Listener, private juce::AsyncUpdater
    {
    public:
        explicit ViewerComponent (CameraDevice& device);
        ~ViewerComponent() override;

        void paint (juce::Graphics&) override;

        /** The latest frame received, or an invalid image before the first. Message thread. */
        juce::Image getLatestFrame() const;

    private:
        void imageReceived (const juce::Image& image) override;
        void handleAsyncUpdate() override;

        CameraDevice& device;
        juce::CriticalSection frameLock;
        juce::Image latest;
    };

    ~CameraDevice();
    CameraDevice (const CameraDevice&) = delete;
    CameraDevice& operator= (const CameraDevice&) = delete;

    /** The names of the capture devices present, in index order. Any thread. */
    static juce::StringArray getAvailableDevices();

    /** Opens the device at index, or gives null when there is none. The size bounds and the quality flag
        do not influence the capture, which runs at a low size. A device whose input cannot be started is
        still returned, with getLastError set, and delivers nothing. Message thread. */
    static std::unique_ptr<CameraDevice> openDevice (int index, int minWidth = 128, int minHeight = 64,
                                                     int maxWidth = 1024, int maxHeight = 768,
                                                     bool highQuality = false);

    /** The device's name as the system gives it. Any thread. */
    const juce::String& getName() const noexcept { return name; }

    /** The negotiated frame size (that of the last frame once one arrived), 0 when the input failed. */
    int getWidth() const noexcept { return width.load(); }
    int getHeight() const noexcept { return height.load(); }

    /** Frames are delivered as 4-byte ARGB pixels. */
    int getBytesPerPixel() const noexcept { return 4; }

    /** The device's index in the list it was opened from. */
    int getIndex() const noexcept { return index; }

    /** Empty, or why the device's input could not be started. */
    const juce::String& getLastError() const noexcept { return lastError; }

    /** Adds a listener unless present; null is ignored. Waits for a frame in delivery. Any thread. */
    void addListener (Listener* listener);

    /** Removes every occurrence of the listener; null is ignored. Waits for a frame in delivery, so once
        it returns the listener is never called again. Any thread. */
    void removeListener (Listener* listener);

    /** A new preview of this device. Message thread. */
    std::unique_ptr<ViewerComponent> createViewerComponent();

    /** Recording to a file is not offered by the capture layer: these only set and clear a flag. */
    void startRecordingToFile (const juce::File& file, int quality = 2);
    void stopRecording();
    bool isRecording() const noexcept { return recording.load(); }

    /** The time of the first recorded frame: always the zero time. */
    juce::Time getTimeOfFirstRecordedFrame() const { return {}; }

    /** Whether the capture thread is still running. Any thread. */
    bool isCapturing() const noexcept;

private:
    class CaptureThread;

    CameraDevice (const juce::String& name, int index);
    void deliver (const CaptureFrame& frame);

    const juce::String name;
    const int index;
    juce::String lastError;
    std::atomic<bool> recording{false};
    std::atomic<int> width{0}, height{0};

    juce::CriticalSection lock; // the listeners and the frame conversion
    juce::Array<Listener*> listeners;
    std::atomic<int> numListeners{0};
    CameraFrameConverter converter;

    std::unique_ptr<CaptureStream> stream;
    std::unique_ptr<CaptureThread> thread;

    JUCE_LEAK_DETECTOR (CameraDevice)
};

} // namespace video
