#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace video
{

/** The pixel layouts a capture stream can hand over. */
enum class CapturePixelFormat
{
    yuyv,  ///< packed 4:2:2, Y0 U Y1 V
    nv12,  ///< planar luma, then interleaved U V at half size
    rgb24, ///< R G B
    bgr24, ///< B G R
    mjpeg  ///< one JPEG picture per frame
};

/** One captured frame, lent for the duration of a call. */
struct CaptureFrame
{
    CapturePixelFormat format = CapturePixelFormat::yuyv;
    int width = 0;
    int height = 0;
    int bytesPerLine = 0; ///< stride of the first plane; 0 means tightly packed
    const std::uint8_t* data = nullptr;
    std::size_t size = 0; ///< bytes the driver filled, which may be fewer than the format needs
};

/** A running capture from one device. */
class CaptureStream
{
public:
    virtual ~CaptureStream() = default;

    enum class Wait
    {
        frame,   ///< a frame was handed to the callback
        timeout, ///< nothing arrived in time; ask again
        ended    ///< the device went away or failed: no frame will come any more
    };

    /** The negotiated frame size. Any thread. */
    virtual int getWidth() const noexcept = 0;
    virtual int getHeight() const noexcept = 0;

    /** Waits up to timeoutMs for the next frame and lends it to `use`. Capture thread only. */
    virtual Wait waitForFrame (int timeoutMs, const std::function<void (const CaptureFrame&)>& use) = 0;
};

/** What the camera devices capture through: the system's video capture layer, or a stand-in. */
class CaptureBackend
{
public:
    virtual ~CaptureBackend() = default;

    /** The names of the capture devices, in the order they are opened by index. Any thread. */
    virtual juce::StringArray listDevices() = 0;

    /** Opens the device at index for streaming at a low size. On failure returns null and sets `error` to
        the system's description. Any thread. */
    virtual std::unique_ptr<CaptureStream> openStream (int index, juce::String& error) = 0;

    /** The back end the camera devices use: the V4L2 one unless a stand-in was installed. Any thread. */
    static CaptureBackend& getCurrent();

    /** Installs a stand-in (tests), or restores the V4L2 back end with null. The back end must outlive
        every device opened through it. Not while devices are being opened. */
    static void setCurrent (CaptureBackend* backend) noexcept;
};

} // namespace video
