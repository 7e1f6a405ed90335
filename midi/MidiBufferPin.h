#pragma once

#include "mapping/circuit/ChipPin.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

namespace midi
{

/** Carries outgoing MIDI messages on the feedback side: messages wait in a buffer (each at sample position
    0, in the order added) until a flush delivers them to the connected inputs, on the message thread, or at
    once on the adding thread while immediateFlush is set. A flush removes exactly the messages it
    delivered: one added while a flush delivers leaves with the next. It has no text form. */
class MidiBufferPin : public mapping::ChipPin, private juce::AsyncUpdater
{
public:
    /** While set, each addMessage delivers the buffer before it returns. Set and cleared by the pin's user
        on the thread that adds. */
    bool immediateFlush = false;

    /** An idle pin of the chip with an empty buffer. Building thread. */
    explicit MidiBufferPin (mapping::Chip* ownerChip);

    /** Cancels a pending flush. Message thread. */
    ~MidiBufferPin() override;

    /** Adds the message, then flushes at once (immediateFlush, cancelling a pending flush) or asks the
        message thread to. Any thread. */
    void addMessage (const juce::MidiMessage& message);

    /** A copy of the waiting messages; while a flush delivers, of the messages it delivers (what the
        receivers copy). Any thread. */
    juce::MidiBuffer getBuffer() const;

    /** Replaces the waiting messages, then traverses. The propagating thread. */
    void setBuffer (const juce::MidiBuffer& newBuffer);

    /** Takes the waiting messages out and delivers exactly those to the connected inputs. The thread
        that flushes: the message thread, or the adding thread for an immediate flush. */
    virtual void flush();

    /** Only another buffer pin. */
    bool canConnect (const mapping::ChipPin* target) const override;

    /** Copies the buffer of a buffer pin (the two locks never held together) and traverses; false, nothing
        changed, for any other pin. */
    bool receive (const mapping::ChipPin* source) override;

    /** Always false: a buffer has no text form. */
    bool setValueText (const juce::String& text, bool propagate) override;

    /** Always false, the text untouched. */
    bool getValueText (juce::String& text) const override;

    /** The empty text. */
    juce::String getDefaultValueText() const override { return {}; }

private:
    juce::MidiBuffer buffer;
    // What the running flush delivers: the receivers read this while the buffer takes new messages.
    juce::MidiBuffer delivering;
    bool flushing = false;
    juce::CriticalSection lock;
    // Flushes on different threads take turns, so each delivers whole and in order.
    juce::CriticalSection flushLock;

    void handleAsyncUpdate() override;

    JUCE_LEAK_DETECTOR (MidiBufferPin)
};

} // namespace midi
