#include "audio/AsynchronousOutputStream.h"

#include "audio/SharedAsynchronousOutputStreamThread.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <new>

namespace
{

/** Ends the shared writing thread that the streams start once every test has run: in the program the
    recorder ends it, and left running it would still be starting while the process's statics are
    destroyed at exit. */
class SharedThreadEnder : public testing::Environment
{
public:
    void TearDown() override { rec::SharedAsynchronousOutputStreamThread::deleteInstance(); }
};

[[maybe_unused]] const auto* const sharedThreadEnder =
    testing::AddGlobalTestEnvironment (new SharedThreadEnder);

/** A memory stream that the shared thread may write while the test reads its size; it refuses writes
    once `failAt` bytes are stored (negative: never). */
class GuardedStream : public juce::OutputStream
{
public:
    explicit GuardedStream (juce::int64 failAtBytes = -1) : failAt (failAtBytes) {}

    void flush() override {}
    bool setPosition (juce::int64 p) override
    {
        const juce::ScopedLock sl (lock);
        return memory.setPosition (p);
    }
    juce::int64 getPosition() override
    {
        const juce::ScopedLock sl (lock);
        return memory.getPosition();
    }
    bool write (const void* data, size_t n) override
    {
        const juce::ScopedLock sl (lock);
        if (failAt >= 0 && memory.getPosition() + static_cast<juce::int64> (n) > failAt)
            return false;
        const bool ok = memory.write (data, n);
        stored = static_cast<juce::int64> (memory.getDataSize());
        return ok;
    }

    juce::MemoryBlock getData()
    {
        const juce::ScopedLock sl (lock);
        return memory.getMemoryBlock();
    }

    std::atomic<juce::int64> stored{0};

private:
    juce::CriticalSection lock;
    juce::MemoryOutputStream memory;
    juce::int64 failAt;
};

void writeHeaderedFile (juce::OutputStream& out)
{
    const char placeholder[8] = {};
    out.write (placeholder, sizeof (placeholder));
    for (int i = 0; i < 1000; ++i)
        out.writeInt (i);
    out.setPosition (0);
    out.write ("RIFFHEAD", 8);
    out.setPosition (8 + 4000);
    out.write ("END", 3);
}

TEST (AsynchronousOutputStream, PositionMovesAtOnceAndTheFileEndsAsDirectWritesLeaveIt)
{
    juce::MemoryOutputStream direct;
    writeHeaderedFile (direct);

    GuardedStream target;
    {
        rec::AsynchronousOutputStream stream (&target, false);
        stream.write ("abcd", 4);
        EXPECT_EQ (stream.getPosition(), 4);
        stream.setPosition (0);
        EXPECT_EQ (stream.getPosition(), 0);
        writeHeaderedFile (stream);
        EXPECT_EQ (stream.getPosition(), 4011);
        stream.flush();
        EXPECT_FALSE (stream.hasFailed());
    }

    EXPECT_EQ (target.getData(), direct.getMemoryBlock());
}

TEST (AsynchronousOutputStream, DestroyingWritesEveryQueuedByteAndAStreamAtAReusedAddressIsServiced)
{
    GuardedStream first;
    GuardedStream second;
    alignas (rec::AsynchronousOutputStream) unsigned char storage[sizeof (rec::AsynchronousOutputStream)];

    auto* stream = new (storage) rec::AsynchronousOutputStream (&first, false);
    for (int i = 0; i < 2000; ++i)
        stream->writeInt (i);
    stream->~AsynchronousOutputStream();
    EXPECT_EQ (first.stored.load(), 8000);

    stream = new (storage) rec::AsynchronousOutputStream (&second, false);
    stream->write ("x", 1);
    // Serviced by the shared thread, without a flush.
    EXPECT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return second.stored.load() == 1; }));
    stream->~AsynchronousOutputStream();
}

TEST (AsynchronousOutputStream, TheFirstFailedWriteIsKeptAndAnsweredFromThenOn)
{
    GuardedStream target (6);
    auto failure = std::shared_ptr<std::atomic<bool>>();
    {
        rec::AsynchronousOutputStream stream (&target, false);
        failure = stream.getFailureMark();
        EXPECT_TRUE (stream.write ("1234", 4));
        EXPECT_TRUE (stream.write ("5678", 4));
        stream.flush();
        EXPECT_TRUE (stream.hasFailed());
        EXPECT_FALSE (stream.write ("9", 1));
        EXPECT_TRUE (stream.setPosition (0)) << "a seek back into the written bytes still lands";
        EXPECT_FALSE (stream.setPosition (10)) << "one past them does not";

        // A rewrite of the written bytes lands and answers true, byte by byte as a writer's closing
        // header fills its padding (the filling stops at the first false); a byte past them does not.
        EXPECT_TRUE (stream.setPosition (1));
        EXPECT_TRUE (stream.writeRepeatedByte ('z', 3));
        EXPECT_FALSE (stream.write ("!", 1));
    }

    EXPECT_TRUE (failure->load());
    EXPECT_EQ (target.stored.load(), 4);
    EXPECT_EQ (target.getData().toString(), "1zzz");
}

} // namespace
