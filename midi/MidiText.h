#pragma once

#include "midi/MidiBufferPin.h"
#include "midi/MidiSequence.h"
#include "midi/MidiTextElement.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace midi
{

/** Draws a String control state on a controller's character displays: each display's encoder turns the
    text into messages collected in a sequence of the sender's own, sent at once through the output pin. A
    text longer than a display scrolls on it, one code point every 250 ms.

    Threads: setText and stop come from the state-out thread, the scroll tick from the message thread; a
    lock of the sender's own covers each drawing and its send. */
class MidiText : private juce::Timer
{
public:
    /** One display: its encoder (process-wide, not owned) and its MIDI channel. */
    struct Element
    {
        MidiTextElement* encoder;
        int channel;
    };

    /** The scroll period in milliseconds. */
    static constexpr int scrollMilliseconds = 250;

    /** No text, no displays; the sender's sequence writes into the output, which it does not own. */
    explicit MidiText (MidiBufferPin* output);

    /** Stops scrolling and deletes the sequence. Message thread. */
    ~MidiText() override;

    /** Replaces the displays with the mapping element's "miditext" children of a known "kind", with their
        "channel" (decimal, or hexadecimal after "0x") brought into 1..16: an empty or unreadable one gives
        1. Always succeeds. Message thread, before the first text. */
    bool readXml (const juce::XmlElement* mapping);

    /** Draws the text on every display unless it is the text shown; displays too narrow for it start
        scrolling. Any thread. */
    void setText (const juce::String& newText);

    /** Stops scrolling and empties the sequence; sends nothing. Any thread. */
    void stop();

    /** The displays, in drawing order. */
    const std::vector<Element>& getElements() const noexcept { return elements; }

    /** The text shown. */
    juce::String getText() const;

    /** Whether some display scrolls. */
    bool isScrolling() const { return isTimerRunning(); }

    /** Redraws the scrolling displays one code point further. Message thread (the scroll timer). */
    void scrollStep();

private:
    struct Scroll
    {
        size_t element;
        int offset;
    };

    juce::String text;
    std::unique_ptr<MidiSequence> sequence;
    std::vector<Element> elements;
    std::vector<Scroll> scrolls;
    MidiBufferPin* output;
    juce::CriticalSection lock;

    void timerCallback() override { scrollStep(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiText)
};

} // namespace midi
