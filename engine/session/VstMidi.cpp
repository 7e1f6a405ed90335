#include "engine/session/VstMidi.h"

#include "midi/io/MidiInputs.h"

namespace torvane_engine
{

VstMidi::VstMidi()
{
    for (auto& buffer : buffers)
        buffer.ensureSize (kReservedBytes);

    midi::registerVirtualMidiOut (this);
}

VstMidi::~VstMidi()
{
    midi::unregisterVirtualMidiOut (this);
}

void VstMidi::send (const juce::MidiBuffer& buffer)
{
    for (const auto metadata : buffer)
        sendMessage (metadata.getMessage());
}

void VstMidi::sendMessage (const juce::MidiMessage& message)
{
    const std::lock_guard held (outputLock);
    pending->addEvent (message, 0);
}

void VstMidi::open()
{
    input = midi::MidiInputs::getInstance().getInput (kName);

    if (input != nullptr)
        input->setVirtual (true);
}

void VstMidi::processBlockMidi (juce::MidiBuffer& buffer)
{
    if (auto* in = input.get())
        for (const auto metadata : buffer)
            in->handleIncomingMidiMessage (nullptr, metadata.getMessage());

    juce::MidiBuffer* sent = nullptr;

    {
        // The audio thread never waits for a sender: while one is queueing, the host gets no feedback in
        // this block, and what was sent waits for the next.
        const std::unique_lock held (outputLock, std::try_to_lock);
        if (!held.owns_lock())
        {
            buffer.clear();
            return;
        }
        sent = pending;
        pending = spare;
        spare = sent;
    }

    // The host takes the sent buffer's storage and leaves its own, emptied, as the next spare.
    buffer.swapWith (*sent);
    sent->clear();
}

} // namespace torvane_engine
