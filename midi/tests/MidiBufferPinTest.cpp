#include "midi/MidiBufferPin.h"

#include "mapping/circuit/Chip.h"

#include "foundation/core/Ref.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

namespace midi_buffer_pin_test
{

using juce::MidiMessage;

/** A chip whose input "midiBuffer" records the controller values of every buffer it receives; the hook
    runs inside the delivery. */
class BufferReceiver : public mapping::Chip
{
public:
    BufferReceiver() : input (new midi::MidiBufferPin (this)) { addInputPin ("midiBuffer", input, {}); }

    void process (mapping::ChipPin*) override
    {
        std::vector<int> values;
        for (const auto metadata : input->getBuffer())
            values.push_back (metadata.getMessage().getControllerValue());
        {
            const juce::ScopedLock held (lock);
            deliveries.push_back (values);
        }
        if (duringDelivery)
            duringDelivery();
    }

    std::vector<std::vector<int>> getDeliveries() const
    {
        const juce::ScopedLock held (lock);
        return deliveries;
    }

    size_t getReceivedCount() const
    {
        size_t total = 0;
        for (const auto& delivery : getDeliveries())
            total += delivery.size();
        return total;
    }

    midi::MidiBufferPin* const input;
    std::function<void()> duringDelivery;

private:
    juce::CriticalSection lock;
    std::vector<std::vector<int>> deliveries;
};

/** An output buffer pin connected to a receiver. */
struct BufferRig
{
    midi::MidiBufferPin output{nullptr};
    core::Ref<BufferReceiver> receiver{new BufferReceiver()};

    BufferRig()
    {
        output.markAsOutput();
        output.connect (receiver->input);
    }

    ~BufferRig() { output.disconnect (receiver->input); }

    static MidiMessage value (int v) { return MidiMessage::controllerEvent (1, 7, v); }
};

using Deliveries = std::vector<std::vector<int>>;

TEST (MidiBufferPin, MessagesAddedBeforeTheMessageThreadRunsLeaveInOneFlushInOrder)
{
    BufferRig rig;
    for (int v : {1, 2, 3})
        rig.output.addMessage (BufferRig::value (v));
    EXPECT_TRUE (rig.receiver->getDeliveries().empty()) << "nothing leaves before the message thread runs";

    ASSERT_TRUE (testing_support::waitUntil ([&] { return !rig.receiver->getDeliveries().empty(); }));
    testing_support::drainMessages();
    EXPECT_EQ (rig.receiver->getDeliveries(), (Deliveries{{1, 2, 3}}));
    EXPECT_EQ (rig.output.getBuffer().getNumEvents(), 0);
    EXPECT_EQ (rig.receiver->input->getBuffer().getNumEvents(), 3) << "the receiver keeps what it got";
}

TEST (MidiBufferPin, AnImmediateFlushDeliversEverythingPendingBeforeAddReturns)
{
    BufferRig rig;
    rig.output.addMessage (BufferRig::value (1));
    rig.output.addMessage (BufferRig::value (2));
    rig.output.immediateFlush = true;
    rig.output.addMessage (BufferRig::value (3));
    rig.output.immediateFlush = false;
    EXPECT_EQ (rig.receiver->getDeliveries(), (Deliveries{{1, 2, 3}}));

    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (rig.receiver->getDeliveries(), (Deliveries{{1, 2, 3}})) << "no asynchronous flush follows";
}

TEST (MidiBufferPin, AMessageAddedDuringAFlushLeavesWithTheNext)
{
    BufferRig rig;
    bool added = false;
    rig.receiver->duringDelivery = [&]
    {
        if (std::exchange (added, true))
            return;
        std::thread other ([&] { rig.output.addMessage (BufferRig::value (9)); });
        other.join();
    };

    rig.output.addMessage (BufferRig::value (1));
    rig.output.addMessage (BufferRig::value (2));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.receiver->getDeliveries().size() == 2; }));
    EXPECT_EQ (rig.receiver->getDeliveries(), (Deliveries{{1, 2}, {9}}));
}

TEST (MidiBufferPin, TwoThreadsAddingDuringFlushesLoseNothingAndKeepTheirOrder)
{
    BufferRig rig;
    constexpr int perThread = 400;
    std::atomic<bool> go{false};
    auto adder = [&] (int base)
    {
        while (!go.load())
            std::this_thread::yield();
        for (int i = 0; i < perThread; ++i)
            rig.output.addMessage (MidiMessage::controllerEvent (1, base, i % 128));
    };

    std::vector<std::pair<int, int>> seen; // controller, value
    rig.receiver->duringDelivery = [&]
    {
        for (const auto metadata : rig.receiver->input->getBuffer())
            seen.emplace_back (metadata.getMessage().getControllerNumber(),
                               metadata.getMessage().getControllerValue());
    };

    std::thread a (adder, 20), b (adder, 21);
    go = true;
    const bool all = testing_support::waitUntil ([&] { return seen.size() == 2 * perThread; });
    a.join();
    b.join();
    ASSERT_TRUE (all || testing_support::waitUntil ([&] { return seen.size() == 2 * perThread; }));
    testing_support::drainMessages();
    ASSERT_EQ (seen.size(), size_t (2 * perThread));

    int next[2] = {0, 0};
    for (const auto& [controller, value] : seen)
    {
        auto& expected = next[controller - 20];
        EXPECT_EQ (value, expected % 128);
        ++expected;
    }
}

} // namespace midi_buffer_pin_test
