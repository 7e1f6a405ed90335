#pragma once

#include "mapping/keyboard/KeyboardEventPin.h"

#include "mapping/circuit/Chip.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

namespace control
{

/** The key listener of the computer keyboard's mapping: it turns the toolkit's key callbacks into one
    event when a key goes down and one when it comes up, each put on its "output" pin. A key counts as held
    until a state change finds it up, whatever the modifier keys do meanwhile. Message thread only. */
class KeyboardEventPool : public mapping::Chip, public juce::KeyListener
{
public:
    /** A pool holding no key, with its "output" pin. Message thread. */
    KeyboardEventPool();

    /** Does nothing: the pool is fed by the key callbacks. */
    void process (mapping::ChipPin* pin) override;

    /** A key that is not held yet becomes held and its event goes out; auto-repeat presses of a held key,
        and presses of its key with other modifier keys, go nowhere. Always true. Message thread. */
    bool keyPressed (const juce::KeyPress& key, juce::Component* originatingComponent) override;

    /** The held key of the lowest code that is up now goes out as it went down and is no longer held;
        true when one went, false when every held key is still down. Message thread. */
    bool keyStateChanged (bool isKeyDown, juce::Component* originatingComponent) override;

    /** The "output" pin. */
    KeyboardEventPin& getOutputPin() const noexcept { return *output; }

    /** The number of keys held. */
    int getHeldKeyCount() const noexcept { return (int)held.size(); }

private:
    KeyboardEventPin* const output;
    std::map<int, juce::KeyPress> held;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyboardEventPool)
};

} // namespace control
