/*
 * Collects MIDI messages under a lock and passes them on in batches. A flush swaps the waiting
 * messages into a second buffer and traverses; receiving pins then copy that batch through
 * getBuffer and traverse in turn.
 */
#include "midi/MidiBufferPin.h"

namespace midi
{

MidiBufferPin::MidiBufferPin (mapping::Chip* ownerChip) : ChipPin (ownerChip) {}

MidiBufferPin::~MidiBufferPin()
{
    cancelPendingUpdate();
}

void MidiBufferPin::addMessage (const juce::MidiMessage& message)
{
    {
        // This lock is released before flush takes flushLock and then lock; holding it across that
        // call could deadlock with another flushing thread.
        const juce::ScopedLock held (lock);
        buffer.addEvent (message, 0);
    }

    if (immediateFlush)
    {
        cancelPendingUpdate();
        flush();
    }
    else
    {
        triggerAsyncUpdate();
    }
}

juce::MidiBuffer MidiBufferPin::getBuffer() const
{
    const juce::ScopedLock held (lock);
    return flushing ? delivering : buffer;
}

void MidiBufferPin::setBuffer (const juce::MidiBuffer& newBuffer)
{
    {
        const juce::ScopedLock held (lock);
        buffer = newBuffer;
    }
    traverse();
}

void MidiBufferPin::flush()
{
    const juce::ScopedLock turn (flushLock);
    {
        const juce::ScopedLock held (lock);
        delivering.clear();
        // The buffer just cleared changes places with the waiting one, so new messages start from
        // empty.
        delivering.swapWith (buffer);
        flushing = true;
    }

    // Traversal runs without the data lock, so other threads can add messages meanwhile.
    traverse();

    const juce::ScopedLock held (lock);
    flushing = false;
    delivering.clear();
}

void MidiBufferPin::handleAsyncUpdate()
{
    flush();
}

bool MidiBufferPin::canConnect (const mapping::ChipPin* target) const
{
    return asAccepted<MidiBufferPin> (target) != nullptr;
}

bool MidiBufferPin::receive (const mapping::ChipPin* source)
{
    const auto* other = asAccepted<MidiBufferPin> (source);
    if (other == nullptr)
        return false;

    auto copy = other->getBuffer();
    {
        const juce::ScopedLock held (lock);
        buffer.swapWith (copy);
    }
    traverse();
    return true;
}

bool MidiBufferPin::setValueText (const juce::String&, bool)
{
    return false;
}

bool MidiBufferPin::getValueText (juce::String&) const
{
    return false;
}

} // namespace midi
