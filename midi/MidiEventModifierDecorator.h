#pragma once

#include "mapping/binding/EventModifierDecorator.h"

namespace midi
{

/** The modifier decorator of the MIDI event queue: notes are its presses and releases, and stamping sets
    the MIDI event's modifier mask, which is part of its identity. Threads as the base's. */
class MidiEventModifierDecorator : public control::EventModifierDecorator
{
protected:
    /** A note-on or a note-off. */
    bool isPressOrRelease (const control::Event& event) const noexcept override;

    /** A note-on with a velocity above 0. */
    bool isPress (const control::Event& event) const noexcept override;

    /** A note-off, or a note-on with velocity 0. */
    bool isRelease (const control::Event& event) const noexcept override;

    /** Sets the event's modifier mask. */
    void applyModifiers (control::Event& event,
                         const control::ModifierMask& modifiers) const noexcept override;
};

} // namespace midi
