/*
 * Turns a text into messages for a set of character displays and sends them through one shared
 * sequence. Reading the mapping fills the display list; each new text then clears the sequence,
 * lets every encoder append to it and plays the result once. Displays narrower than the text are
 * also noted by index, and a timer redraws just those from a moving offset. One lock guards the
 * text, lists and sequence across threads.
 */
#include "midi/MidiText.h"

#include <algorithm>

namespace midi
{

namespace
{
    /** A "channel" text as the event reader takes one: hexadecimal after "0x", else decimal, in 1..16; an
        empty or unreadable text gives 1. */
    int readChannel (const juce::String& text)
    {
        const auto trimmed = text.trim();
        int channel = 0;
        // getIntValue stops at the "x", so without this branch "0x0A" would read as 0 and become
        // channel 1 instead of 10.
        if (trimmed.startsWithIgnoreCase ("0x"))
            channel = trimmed.substring (2).getHexValue32();
        else
            channel = trimmed.getIntValue();
        return channel < 1 ? 1 : std::min (channel, 16);
    }
} // namespace

MidiText::MidiText (MidiBufferPin* outputPin)
    : sequence (std::make_unique<MidiSequence> (outputPin)), output (outputPin)
{
}

MidiText::~MidiText()
{
    // No tick may reach scrollStep once the members it uses are being destroyed.
    stopTimer();
}

bool MidiText::readXml (const juce::XmlElement* mapping)
{
    const juce::ScopedLock held (lock);
    elements.clear();
    sequence->clear();
    if (mapping == nullptr)
        return true;

    for (const auto* child : mapping->getChildWithTagNameIterator ("miditext"))
        if (auto* encoder = MidiTextElement::forKind (child->getStringAttribute ("kind")))
            elements.push_back ({encoder, readChannel (child->getStringAttribute ("channel"))});
    return true;
}

juce::String MidiText::getText() const
{
    const juce::ScopedLock held (lock);
    return text;
}

void MidiText::setText (const juce::String& newText)
{
    const juce::ScopedLock held (lock);
    if (newText == text)
        return;

    text = newText;
    stopTimer();
    scrolls.clear();
    sequence->clear();

    const int length = text.length();
    for (size_t i = 0; i < elements.size(); ++i)
    {
        auto& element = elements[i];
        element.encoder->encodeText (text, sequence.get(), element.channel);
        const int width = element.encoder->getNumCharacters();
        if (width >= 0 && width < length)
        {
            // The entry holds an index into elements, so that list must stay unchanged while
            // scrolls has entries.
            scrolls.push_back ({i, 0});
            if (!isTimerRunning())
                startTimer (scrollMilliseconds);
        }
    }
    sequence->play (true);
}

void MidiText::scrollStep()
{
    const juce::ScopedLock held (lock);
    sequence->stop();
    sequence->clear();

    const int length = text.length();
    for (auto& scroll : scrolls)
    {
        const auto& element = elements[scroll.element];
        const int width = element.encoder->getNumCharacters();
        const auto window = text.substring (scroll.offset, scroll.offset + width);
        // The offset wraps at the text length: with 10 code points and 8 cells it runs 0 to 9,
        // then 0 again. At 9 the window holds one character and the encoder pads the rest with
        // spaces.
        scroll.offset = length > 0 ? (scroll.offset + 1) % length : 0;
        element.encoder->encodeText (window, sequence.get(), element.channel);
    }
    sequence->play (true);
}

void MidiText::stop()
{
    const juce::ScopedLock held (lock);
    stopTimer();
    scrolls.clear();
    sequence->stop();
    sequence->clear();
}

} // namespace midi
