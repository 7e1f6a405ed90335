#pragma once

#include "video/sources/CaptureBackend.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace video_testing
{

class FakeCaptureStream;

/** The streams a back end opened and whose devices have not destroyed them yet, by device index. A stream
    leaves it first thing in its destruction, under the lock. */
struct OpenStreams
{
    std::mutex mutex;
    std::map<int, FakeCaptureStream*> byIndex;
};

/** A capture stream the test feeds by hand. */
class FakeCaptureStream : public video::CaptureStream
{
public:
    FakeCaptureStream (int w, int h, std::atomic<int>& waitsInside, std::atomic<int>& streamsDestroyed,
                       std::shared_ptr<OpenStreams> openStreams, int deviceIndex)
        : width (w), height (h), inside (waitsInside), destroyedCount (streamsDestroyed),
          registry (std::move (openStreams)), index (deviceIndex)
    {
    }

    int getWidth() const noexcept override { return width; }
    int getHeight() const noexcept override { return height; }

    Wait waitForFrame (int timeoutMs, const std::function<void (const video::CaptureFrame&)>& use) override
    {
        ++inside;
        const struct Leave
        {
            std::atomic<int>& count;
            ~Leave() { --count; }
        } leave{inside};

        std::unique_lock<std::mutex> hold (mutex);
        if (!ready.wait_for (hold, std::chrono::milliseconds (timeoutMs),
                             [this] { return ended || !queue.empty(); }))
            return Wait::timeout;
        if (queue.empty())
            return Wait::ended;

        auto pending = std::move (queue.front());
        queue.pop_front();
        hold.unlock();

        video::CaptureFrame frame = pending.frame;
        frame.data = pending.bytes.data();
        frame.size = std::min (frame.size, pending.bytes.size());
        use (frame);
        ++delivered;
        return Wait::frame;
    }

    /** Queues a frame; `frame.data` is ignored, its bytes are `bytes`. `frame.size` 0 means all of them. */
    void push (video::CaptureFrame frame, std::vector<std::uint8_t> bytes)
    {
        if (frame.size == 0)
            frame.size = bytes.size();
        {
            const std::lock_guard<std::mutex> hold (mutex);
            queue.push_back ({frame, std::move (bytes)});
        }
        ready.notify_all();
    }

    /** A frame of one colour in the BGR24 layout, at the stream's size. */
    void pushSolid (std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        pushSolidSized (width, height, r, g, b);
    }

    /** A frame of one colour in the BGR24 layout, at that size. */
    void pushSolidSized (int frameWidth, int frameHeight, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        std::vector<std::uint8_t> bytes ((std::size_t)frameWidth * (std::size_t)frameHeight * 3);
        for (std::size_t i = 0; i < bytes.size(); i += 3)
        {
            bytes[i] = b;
            bytes[i + 1] = g;
            bytes[i + 2] = r;
        }
        video::CaptureFrame frame;
        frame.format = video::CapturePixelFormat::bgr24;
        frame.width = frameWidth;
        frame.height = frameHeight;
        push (frame, std::move (bytes));
    }

    /** As if the device were unplugged. */
    void end()
    {
        {
            const std::lock_guard<std::mutex> hold (mutex);
            ended = true;
        }
        ready.notify_all();
    }

    /** Frames handed to the device so far. */
    int getDeliveredCount() const { return delivered.load(); }

    ~FakeCaptureStream() override
    {
        {
            const std::lock_guard<std::mutex> hold (registry->mutex);
            if (auto found = registry->byIndex.find (index);
                found != registry->byIndex.end() && found->second == this)
                registry->byIndex.erase (found);
        }
        ++destroyedCount;
    }

private:
    struct Pending
    {
        video::CaptureFrame frame;
        std::vector<std::uint8_t> bytes;
    };

    const int width, height;
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Pending> queue;
    bool ended = false;
    std::atomic<int> delivered{0};
    std::atomic<int>& inside;
    std::atomic<int>& destroyedCount;
    std::shared_ptr<OpenStreams> registry;
    const int index;
};

/** Lists the devices it is given; opening one makes a fake stream the test can reach, or fails with the
    error given for that device. Installs itself as the current back end while it lives. */
class FakeCaptureBackend : public video::CaptureBackend
{
public:
    struct Device
    {
        juce::String name;
        juce::String failure; // empty: opens
        int width = 320;
        int height = 240;
    };

    explicit FakeCaptureBackend (std::vector<Device> devicesToList) : devices (std::move (devicesToList))
    {
        video::CaptureBackend::setCurrent (this);
    }

    ~FakeCaptureBackend() override { video::CaptureBackend::setCurrent (nullptr); }

    juce::StringArray listDevices() override
    {
        juce::StringArray names;
        for (auto& d : devices)
            names.add (d.name);
        return names;
    }

    std::unique_ptr<video::CaptureStream> openStream (int index, juce::String& error) override
    {
        const auto& device = devices.at ((std::size_t)index);
        if (device.failure.isNotEmpty())
        {
            error = device.failure;
            return nullptr;
        }
        auto stream = std::make_unique<FakeCaptureStream> (device.width, device.height, waitsInside,
                                                           streamsDestroyed, opened, index);
        const std::lock_guard<std::mutex> hold (opened->mutex);
        opened->byIndex[index] = stream.get();
        return stream;
    }

    /** The stream last opened for index (owned by its device), or null once its device destroyed it. Use
        it only while the device is known to keep it; a thread racing with the device's close uses
        pushSolidTo and getDeliveredCount. */
    FakeCaptureStream* getStream (int index)
    {
        const std::lock_guard<std::mutex> hold (opened->mutex);
        auto found = opened->byIndex.find (index);
        return found == opened->byIndex.end() ? nullptr : found->second;
    }

    /** Pushes a frame of one colour into the stream open for index, under the lock its destruction takes;
        false when none is open. Any thread. */
    bool pushSolidTo (int index, std::uint8_t r, std::uint8_t g, std::uint8_t b)
    {
        const std::lock_guard<std::mutex> hold (opened->mutex);
        auto found = opened->byIndex.find (index);
        if (found == opened->byIndex.end())
            return false;
        found->second->pushSolid (r, g, b);
        return true;
    }

    /** The frames the stream open for index delivered so far; -1 when none is open. Any thread. */
    int getDeliveredCount (int index)
    {
        const std::lock_guard<std::mutex> hold (opened->mutex);
        auto found = opened->byIndex.find (index);
        return found == opened->byIndex.end() ? -1 : found->second->getDeliveredCount();
    }

    /** Threads inside a stream's wait right now, and streams destroyed so far. */
    std::atomic<int> waitsInside{0};
    std::atomic<int> streamsDestroyed{0};

private:
    std::vector<Device> devices;
    std::shared_ptr<OpenStreams> opened = std::make_shared<OpenStreams>();
};

} // namespace video_testing
