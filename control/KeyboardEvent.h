#pragma once

#include "control/Event.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** One key combination of the computer keyboard (a key with its modifier keys) as a controller event.
    Press and release travel as the same event. A plain value; one thread at a time per object. */
class KeyboardEvent : public Event
{
public:
    /** The empty combination (key code 0). Any thread. */
    KeyboardEvent() = default;

    /** Holds a copy of the combination. Any thread. */
    explicit KeyboardEvent (const juce::KeyPress& combination) : keyPress (combination) {}

    /** The combination as its key is written, for one the toolkit reports with the control character
        that ctrl makes of it on X11 (ctrl + 8 arrives as 0x7f, and the ASCII control codes stand for the
        keys they come from); any other combination unchanged. Tab, Return, Escape and Backspace stay
        themselves. Any thread. */
    static juce::KeyPress normalised (const juce::KeyPress& pressed);

    /** The combination. Any thread. */
    const juce::KeyPress& getKeyPress() const noexcept { return keyPress; }

    /** Replaces the combination. Any thread. */
    void setKeyPress (const juce::KeyPress& combination) { keyPress = combination; }

    /** A new event with a copy of the combination. Any thread. */
    [[nodiscard]] Event* clone() const override { return new KeyboardEvent (keyPress); }

    /** The raw modifier flags in the high byte, plus the key code (a letter's in upper case, so that a key
        pressed and the same key read from its text form are one key). Any thread. */
    int getKey() const override;

    /** The same text as getDescription. */
    juce::String getShortDescription (bool localised) const override { return getDescription (localised); }

    /** The toolkit's text of the combination ("shift + Y"); localised, the modifier names are translated.
        Message thread when localised. */
    juce::String getDescription (bool localised) const override;

    /** A "keyboard" element whose "keys" holds the combination's text. Any thread. */
    std::unique_ptr<juce::XmlElement> createXml() const override;

    /** Reads a "keyboard" element: false, event unchanged, for no element, another name or no "keys";
        otherwise the combination read replaces this one, and the answer is whether it has a key. Any
        thread. */
    bool loadXml (const juce::XmlElement* element) override;

private:
    juce::KeyPress keyPress;

    JUCE_LEAK_DETECTOR (KeyboardEvent)
};

} // namespace control
