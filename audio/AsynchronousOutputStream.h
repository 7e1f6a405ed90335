#pragma once

#include "audio/OutputStreamDecorator.h"

#include <atomic>
#include <deque>
#include <memory>
#include <vector>

namespace rec
{

/** An output stream that only queues writes and position changes; the shared output-stream thread (or a
    flush on any thread) performs them on the wrapped stream in the order they were made. The first write,
    seek or flush of the wrapped stream that fails is kept: from then on `write` and `setPosition` answer
    false. After it, position changes and writes that fall within the bytes already written are still
    performed (a writer's closing header rewrite), while nothing that would grow the file is, so the file
    stays readable up to the failure. Writer: one thread; performing: any thread. */
class AsynchronousOutputStream : public OutputStreamDecorator
{
public:
    /** One queued operation on the wrapped stream. */
    class WriteRequest
    {
    public:
        virtual ~WriteRequest() = default;

        /** True for a data write. */
        virtual bool isData() const noexcept = 0;

        /** Performs the operation on the target; false when the target refused it. */
        virtual bool perform (juce::OutputStream& target) = 0;

        /** The bytes a data write writes; 0 for other requests. */
        virtual size_t getSize() const noexcept { return 0; }
    };

    /** A queued position change. */
    class PositionRequest : public WriteRequest
    {
    public:
        explicit PositionRequest (juce::int64 p) noexcept : position (p) {}
        bool isData() const noexcept override { return false; }
        bool perform (juce::OutputStream& target) override { return target.setPosition (position); }

    private:
        juce::int64 position;
    };

    /** A queued write of a copy of the caller's bytes. */
    class DataRequest : public WriteRequest
    {
    public:
        DataRequest (const void* data, size_t size)
            : bytes (static_cast<const juce::uint8*> (data), static_cast<const juce::uint8*> (data) + size)
        {
        }
        bool isData() const noexcept override { return true; }
        bool perform (juce::OutputStream& target) override
        {
            return target.write (bytes.data(), bytes.size());
        }
        size_t getSize() const noexcept override { return bytes.size(); }

    private:
        std::vector<juce::uint8> bytes;
    };

    /** Queues for `wrapped` (deleted on destruction when `owned`) and registers with the shared thread,
        creating it when needed. Writer's thread. */
    AsynchronousOutputStream (juce::OutputStream* wrapped, bool owned);

    /** Unregisters, performs every queued request, then flushes and releases the wrapped stream. Writer's
        thread. */
    ~AsynchronousOutputStream() override;

    /** Performs every queued request on the calling thread, then flushes the wrapped stream. Any thread. */
    void flush() override;

    /** Queues a position change; false once the stream has failed, unless it lies within the bytes
        already written. Writer's thread. */
    bool setPosition (juce::int64 newPosition) override;

    /** The logical position: moved at once by every queued write and position change. Any thread. */
    juce::int64 getPosition() override;

    /** Queues a copy of the bytes; false once the stream has failed, unless they fall within the bytes
        already written. Writer's thread. */
    bool write (const void* data, size_t numBytes) override;

    /** Performs the oldest queued request; false when none was queued. Any thread. */
    bool performOne();

    /** True once a write, seek or flush of the wrapped stream has failed. Any thread. */
    bool hasFailed() const noexcept { return failure->load(); }

    /** The failure mark, shared so that an owner can read it after the stream is gone. Any thread. */
    std::shared_ptr<std::atomic<bool>> getFailureMark() const noexcept { return failure; }

private:
    juce::CriticalSection queueLock;
    juce::CriticalSection writeLock;
    juce::int64 position = 0;
    std::deque<std::unique_ptr<WriteRequest>> requests;
    std::shared_ptr<std::atomic<bool>> failure = std::make_shared<std::atomic<bool>> (false);
    std::shared_ptr<void> registration;

    // Performing side, under writeLock: the wrapped stream's position as the performed requests left it
    // (−1 when unknown) and the end of the bytes written to it.
    juce::int64 wrappedPosition = 0;
    std::atomic<juce::int64> writtenExtent{0}; // read by setPosition on the writer's thread

    void flushWrapped();
    void performOnWrapped (WriteRequest& request);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AsynchronousOutputStream)
};

} // namespace rec
