/*
 * Finds the V4L2 nodes that can stream camera pictures and delivers their frames from buffers
 * shared with the kernel. Listing and opening run the same search of /dev, so an index is a
 * position in a list built anew at each call. Opening settles the format, then the size, then maps
 * and queues the buffers and starts the stream; the order matters because the buffer sizes follow
 * from the format. From then on each wait takes one filled buffer, lends it to a callback and
 * queues it again.
 */
#include "video/sources/V4L2CaptureBackend.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <unistd.h>

namespace video
{

namespace
{
    // Our images are at most this large; a driver reporting more is not believed.
    constexpr int kMaxDimension = 8192;
    constexpr int kMinWidth = 160;
    constexpr int kMinHeight = 120;
    // A request only: the driver may grant another number, and open() maps as many as it granted.
    constexpr unsigned kBufferCount = 4;

    // Repeats a call that a signal interrupted, so callers never see EINTR as a failure. Other
    // errors come back as -1 with errno still set for systemError or the EAGAIN test.
    int retryingIoctl (int fd, unsigned long request, void* argument)
    {
        int result;
        do
            result = ::ioctl (fd, request, argument);
        while (result == -1 && errno == EINTR);
        return result;
    }

    // Reads errno when called, so it has to run before another call can overwrite it.
    juce::String systemError (const char* what)
    {
        return juce::String (what) + ": " + juce::String (std::strerror (errno));
    }

    // Sets cardName only when it returns true.
    bool isCaptureNode (int fd, juce::String& cardName)
    {
        v4l2_capability capability{};
        if (retryingIoctl (fd, VIDIOC_QUERYCAP, &capability) != 0)
            return false;

        // A camera also publishes a metadata node; only the node's own capabilities tell them apart.
        const auto caps = (capability.capabilities & V4L2_CAP_DEVICE_CAPS) != 0 ? capability.device_caps
                                                                                : capability.capabilities;
        if ((caps & V4L2_CAP_VIDEO_CAPTURE) == 0 || (caps & V4L2_CAP_STREAMING) == 0)
            return false;

        // The card name sits in a fixed-size array; strnlen keeps the read inside it even without
        // a terminating zero.
        cardName = juce::String::fromUTF8 (
            reinterpret_cast<const char*> (capability.card),
            (int)strnlen (reinterpret_cast<const char*> (capability.card), sizeof (capability.card)));
        return true;
    }

    struct FormatChoice
    {
        std::uint32_t fourcc;
        CapturePixelFormat format;
    };

    // Raw formats first: they need no decoding.
    constexpr FormatChoice kFormats[] = {
        {V4L2_PIX_FMT_YUYV, CapturePixelFormat::yuyv},   {V4L2_PIX_FMT_NV12, CapturePixelFormat::nv12},
        {V4L2_PIX_FMT_BGR24, CapturePixelFormat::bgr24}, {V4L2_PIX_FMT_RGB24, CapturePixelFormat::rgb24},
        {V4L2_PIX_FMT_MJPEG, CapturePixelFormat::mjpeg},
    };

    // Asks for index 0, 1, 2 and so on until the driver refuses, which is how V4L2 marks the end
    // of the list. A device that refuses the first index gives an empty list.
    std::vector<std::uint32_t> offeredFormats (int fd)
    {
        std::vector<std::uint32_t> offered;
        for (std::uint32_t i = 0;; ++i)
        {
            v4l2_fmtdesc description{};
            description.index = i;
            description.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (retryingIoctl (fd, VIDIOC_ENUM_FMT, &description) != 0)
                break;
            offered.push_back (description.pixelformat);
        }
        return offered;
    }

    /** The smallest offered size of at least 160 x 120, or 0 x 0 when the device lists none. */
    std::pair<int, int> lowSize (int fd, std::uint32_t fourcc)
    {
        std::pair<int, int> best{0, 0};
        // Keeps the smallest area within the limits, and the earlier one on a tie. From 640 x 480,
        // 320 x 240 and 160 x 90 it keeps 320 x 240: the last is smallest but under 120 lines
        // high.
        auto consider = [&best] (std::uint32_t w, std::uint32_t h)
        {
            if (w < (std::uint32_t)kMinWidth || h < (std::uint32_t)kMinHeight ||
                w > (std::uint32_t)kMaxDimension || h > (std::uint32_t)kMaxDimension)
                return;
            if (best.first == 0 || (std::int64_t)w * h < (std::int64_t)best.first * best.second)
                best = {(int)w, (int)h};
        };

        for (std::uint32_t i = 0;; ++i)
        {
            v4l2_frmsizeenum size{};
            size.index = i;
            size.pixel_format = fourcc;
            if (retryingIoctl (fd, VIDIOC_ENUM_FRAMESIZES, &size) != 0)
                break;
            if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE)
                consider (size.discrete.width, size.discrete.height);
            else
            {
                // A stepwise or continuous device describes its whole range in one entry, so the
                // loop ends here. Its minimum is raised to ours where it is lower: 48 x 32 becomes
                // 160 x 120, while 320 x 180 stays.
                consider (std::max (size.stepwise.min_width, (std::uint32_t)kMinWidth),
                          std::max (size.stepwise.min_height, (std::uint32_t)kMinHeight));
                break;
            }
        }
        return best;
    }

    class V4L2Stream : public CaptureStream
    {
    public:
        ~V4L2Stream() override
        {
            // The order matters: the driver must stop writing before the buffers are unmapped, and
            // the descriptor is needed for the stop, so it closes last. Each step covers only what
            // open() reached, which makes this the clean-up for a half-opened stream too.
            if (streaming)
            {
                auto type = (int)V4L2_BUF_TYPE_VIDEO_CAPTURE;
                retryingIoctl (fd, VIDIOC_STREAMOFF, &type);
            }
            for (auto& mapping : mappings)
                ::munmap (mapping.start, mapping.length);
            if (fd >= 0)
                ::close (fd);
        }

        // On failure, returns false with error set and leaves what it acquired to the destructor.
        // Meant to be called once per object.
        bool open (const juce::String& path, juce::String& error)
        {
            // O_NONBLOCK makes taking a buffer return EAGAIN instead of blocking, so that poll in
            // waitForFrame does the waiting, with its timeout.
            fd = ::open (path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0)
                return fail (error, "Cannot open " + path);

            const auto offered = offeredFormats (fd);
            const FormatChoice* choice = nullptr;
            // The outer loop follows our order of preference, not the driver's: a camera listing
            // MJPEG before YUYV is still read as YUYV.
            for (auto& candidate : kFormats)
                if (std::find (offered.begin(), offered.end(), candidate.fourcc) != offered.end())
                {
                    choice = &candidate;
                    break;
                }
            if (choice == nullptr)
            {
                error = "The camera offers no picture format this program can read";
                return false;
            }

            v4l2_format format{};
            format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            // Starts from the device's current settings, so that its present size stays in the
            // request when lowSize finds none.
            if (retryingIoctl (fd, VIDIOC_G_FMT, &format) != 0)
                return fail (error, "VIDIOC_G_FMT");
            const auto [lowWidth, lowHeight] = lowSize (fd, choice->fourcc);
            if (lowWidth > 0)
            {
                format.fmt.pix.width = (std::uint32_t)lowWidth;
                format.fmt.pix.height = (std::uint32_t)lowHeight;
            }
            format.fmt.pix.pixelformat = choice->fourcc;
            format.fmt.pix.field = V4L2_FIELD_NONE;
            if (retryingIoctl (fd, VIDIOC_S_FMT, &format) != 0)
                return fail (error, "VIDIOC_S_FMT");

            // VIDIOC_S_FMT writes back what the driver really set, which may differ from the
            // request. Size and stride must come from there, or rows would be read at the wrong
            // offsets.
            width = (int)format.fmt.pix.width;
            height = (int)format.fmt.pix.height;
            bytesPerLine = (int)format.fmt.pix.bytesperline;
            if (width <= 0 || height <= 0 || width > kMaxDimension || height > kMaxDimension)
            {
                error = "The camera reports an impossible picture size";
                return false;
            }
            pixelFormat = kFormats[0].format;
            // Looked up from the granted fourcc rather than from choice, as the driver may have
            // substituted another format of the table.
            for (auto& candidate : kFormats)
                if (candidate.fourcc == format.fmt.pix.pixelformat)
                    pixelFormat = candidate.format;

            v4l2_requestbuffers request{};
            request.count = kBufferCount;
            request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            request.memory = V4L2_MEMORY_MMAP;
            if (retryingIoctl (fd, VIDIOC_REQBUFS, &request) != 0 || request.count == 0)
                return fail (error, "VIDIOC_REQBUFS");

            // Buffer i must end up at mappings[i], because waitForFrame uses the driver's index
            // directly. All are queued before the stream starts, so the driver has somewhere to
            // write its first pictures.
            for (std::uint32_t i = 0; i < request.count; ++i)
            {
                v4l2_buffer buffer{};
                buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
                buffer.memory = V4L2_MEMORY_MMAP;
                buffer.index = i;
                if (retryingIoctl (fd, VIDIOC_QUERYBUF, &buffer) != 0)
                    return fail (error, "VIDIOC_QUERYBUF");
                auto* start =
                    ::mmap (nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, fd, buffer.m.offset);
                if (start == MAP_FAILED)
                    return fail (error, "mmap");
                // Recorded before the buffer is queued, so that the destructor unmaps it even when
                // queueing fails.
                mappings.push_back ({start, buffer.length});
                if (retryingIoctl (fd, VIDIOC_QBUF, &buffer) != 0)
                    return fail (error, "VIDIOC_QBUF");
            }

            auto type = (int)V4L2_BUF_TYPE_VIDEO_CAPTURE;
            if (retryingIoctl (fd, VIDIOC_STREAMON, &type) != 0)
                return fail (error, "VIDIOC_STREAMON");
            streaming = true;
            return true;
        }

        int getWidth() const noexcept override { return width; }
        int getHeight() const noexcept override { return height; }

        // Calls use at most once, on the calling thread. The frame points into the driver's buffer
        // and is valid only until use returns, since the buffer is then handed back; whoever needs
        // the picture longer must copy it. A buffer flagged as damaged is skipped without calling
        // use, yet still returns Wait::frame.
        Wait waitForFrame (int timeoutMs, const std::function<void (const CaptureFrame&)>& use) override
        {
            pollfd descriptor{fd, POLLIN, 0};
            const auto ready = ::poll (&descriptor, 1, timeoutMs);
            // A signal counts as an early timeout, not as the end of the stream.
            if (ready == 0 || (ready < 0 && errno == EINTR))
                return Wait::timeout;
            if (ready < 0 || (descriptor.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0)
                return Wait::ended;

            v4l2_buffer buffer{};
            buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
            buffer.memory = V4L2_MEMORY_MMAP;
            if (retryingIoctl (fd, VIDIOC_DQBUF, &buffer) != 0)
                return errno == EAGAIN ? Wait::timeout : Wait::ended; // ENODEV: unplugged

            if (buffer.index < mappings.size() && (buffer.flags & V4L2_BUF_FLAG_ERROR) == 0)
            {
                CaptureFrame frame;
                frame.format = pixelFormat;
                frame.width = width;
                frame.height = height;
                // Compressed pictures have no rows in memory, hence no stride.
                frame.bytesPerLine = pixelFormat == CapturePixelFormat::mjpeg ? 0 : bytesPerLine;
                frame.data = static_cast<const std::uint8_t*> (mappings[buffer.index].start);
                // bytesused is what this picture fills, often far less than the buffer for MJPEG:
                // 40000 bytes in a mapping of 614400 give a size of 40000. The minimum keeps the
                // size within the mapping whatever the driver reports.
                frame.size = std::min<std::size_t> (buffer.bytesused, mappings[buffer.index].length);
                use (frame);
            }

            // Damaged buffers go back as well. Each one kept would leave the driver with one
            // fewer, until it had none to fill and no more frames arrived.
            if (retryingIoctl (fd, VIDIOC_QBUF, &buffer) != 0)
                return Wait::ended;
            return Wait::frame;
        }

    private:
        // Returns false so that open() can report and leave in one statement.
        bool fail (juce::String& error, const juce::String& what)
        {
            error = systemError (what.toRawUTF8());
            return false;
        }

        // munmap needs the length again, so it is kept beside the address.
        struct Mapping
        {
            void* start;
            std::size_t length;
        };

        // -1 means not open, which the destructor tests, as 0 is a valid descriptor.
        int fd = -1;
        bool streaming = false;
        int width = 0, height = 0, bytesPerLine = 0;
        CapturePixelFormat pixelFormat = CapturePixelFormat::yuyv;
        std::vector<Mapping> mappings;
    };
} // namespace

juce::StringArray V4L2CaptureBackend::findCaptureNodes (juce::StringArray* names)
{
    // Sorted by number, not by name, so that video10 comes after video2.
    std::vector<std::pair<int, juce::String>> numbered;
    for (const auto& entry : juce::RangedDirectoryIterator (
             juce::File ("/dev"), false, "video*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
    {
        // Skips the five letters of "video" and accepts only digits after them, so other names
        // that match the wildcard drop out.
        const auto suffix = entry.getFile().getFileName().substring (5);
        if (suffix.isNotEmpty() && suffix.containsOnly ("0123456789"))
            numbered.emplace_back (suffix.getIntValue(), entry.getFile().getFullPathName());
    }
    std::sort (numbered.begin(), numbered.end());

    juce::StringArray paths;
    for (const auto& [number, path] : numbered)
    {
        juce::ignoreUnused (number);
        const int fd = ::open (path.toRawUTF8(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        // A node that cannot be opened is left out of paths and names alike, which keeps the two
        // lists matching index for index.
        if (fd < 0)
            continue;
        juce::String card;
        if (isCaptureNode (fd, card))
        {
            paths.add (path);
            if (names != nullptr)
                names->add (card);
        }
        ::close (fd);
    }
    return paths;
}

juce::StringArray V4L2CaptureBackend::listDevices()
{
    juce::StringArray names;
    findCaptureNodes (&names);
    return names;
}

std::unique_ptr<CaptureStream> V4L2CaptureBackend::openStream (int index, juce::String& error)
{
    const auto paths = findCaptureNodes();
    if (!juce::isPositiveAndBelow (index, paths.size()))
    {
        error = "The camera is no longer connected";
        return nullptr;
    }
    auto stream = std::make_unique<V4L2Stream>();
    // When opening fails, leaving the function destroys the stream, which releases the descriptor
    // and mappings it had gained.
    if (!stream->open (paths[index], error))
        return nullptr;
    return stream;
}

} // namespace video
