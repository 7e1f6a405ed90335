#pragma once

#include "midi/MidiBufferPin.h"

#include "foundation/core/Ref.h"
#include "mapping/circuit/Chip.h"

#include <functional>
#include <vector>

namespace midi_testing
{

/** A chip whose input "midiBuffer" records every buffer it receives; the hook runs inside the delivery.
    Deliveries are read under a lock, so another thread may deliver. */
class BufferReceiver : public mapping::Chip
{
public:
    using Delivery = std::vector<juce::MidiMessage>;

    BufferReceiver() : input (new midi::MidiBufferPin (this)) { addInputPin ("midiBuffer", input, {}); }

    void process (mapping::ChipPin*) override
    {
        Delivery messages;
        for (const auto metadata : input->getBuffer())
            messages.push_back (metadata.getMessage());
        {
            const juce::ScopedLock held (lock);
            deliveries.push_back (messages);
        }
        if (duringDelivery)
            duringDelivery();
    }

    std::vector<Delivery> getDeliveries() const
    {
        const juce::ScopedLock held (lock);
        return deliveries;
    }

    /** The deliveries since the last take, then forgets them. */
    std::vector<Delivery> take()
    {
        const juce::ScopedLock held (lock);
        return std::exchange (deliveries, {});
    }

    /** Each delivery as its messages' controller values. */
    std::vector<std::vector<int>> getControllerValues() const
    {
        std::vector<std::vector<int>> values;
        for (const auto& delivery : getDeliveries())
        {
            values.emplace_back();
            for (const auto& message : delivery)
                values.back().push_back (message.getControllerValue());
        }
        return values;
    }

    midi::MidiBufferPin* const input;
    std::function<void()> duringDelivery;

private:
    juce::CriticalSection lock;
    std::vector<Delivery> deliveries;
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
};

/** The message's bytes in hexadecimal, blank-separated ("B0 01 04"). */
inline juce::String bytesOf (const juce::MidiMessage& message)
{
    return juce::String::toHexString (message.getRawData(), message.getRawDataSize()).toUpperCase();
}

} // namespace midi_testing
