/*
 * Recognises presses and releases in MIDI notes and stamps modifier masks onto MIDI events. An
 * event of another kind is neither press nor release and is left unstamped.
 */
#include "midi/MidiEventModifierDecorator.h"

#include "mididevices/MidiEvent.h"

namespace midi
{

namespace
{
    const juce::MidiMessage* messageOf (const control::Event& event) noexcept
    {
        const auto* midiEvent = dynamic_cast<const MidiEvent*> (&event);
        return midiEvent != nullptr ? &midiEvent->getMessage() : nullptr;
    }
} // namespace

bool MidiEventModifierDecorator::isPressOrRelease (const control::Event& event) const noexcept
{
    const auto* message = messageOf (event);
    // The flags settle who claims a note-on with velocity 0: here isNoteOn (true) does. For note
    // 60 with velocity 0 this answers true, isPress false and isRelease true.
    return message != nullptr && (message->isNoteOn (true) || message->isNoteOff (false));
}

bool MidiEventModifierDecorator::isPress (const control::Event& event) const noexcept
{
    const auto* message = messageOf (event);
    return message != nullptr && message->isNoteOn (false);
}

bool MidiEventModifierDecorator::isRelease (const control::Event& event) const noexcept
{
    const auto* message = messageOf (event);
    // Many keyboards send a note-on with velocity 0 for a released key, hence the true.
    return message != nullptr && message->isNoteOff (true);
}

void MidiEventModifierDecorator::applyModifiers (control::Event& event,
                                                 const control::ModifierMask& modifiers) const noexcept
{
    if (auto* midiEvent = dynamic_cast<MidiEvent*> (&event))
        midiEvent->setModifiers (modifiers);
}

} // namespace midi
