/*
 * Turns key callbacks into press and release events, with the held map remembering which keys are
 * down between the two.
 */
#include "mapping/keyboard/KeyboardEventPool.h"

#include "mapping/keyboard/KeyboardState.h"

namespace control
{

KeyboardEventPool::KeyboardEventPool() : output (new KeyboardEventPin (this))
{
    addOutputPin ("output", output);
}

void KeyboardEventPool::process (mapping::ChipPin*) {}

bool KeyboardEventPool::keyPressed (const juce::KeyPress& pressed, juce::Component*)
{
    const auto key = KeyboardEvent::normalised (pressed);
    if (held.emplace (key.getKeyCode(), key).second)
        output->setEvent (KeyboardEvent (key));

    return true;
}

bool KeyboardEventPool::keyStateChanged (bool, juce::Component*)
{
    for (auto it = held.begin(); it != held.end(); ++it)
    {
        if (KeyboardState::isKeyDown (it->first))
            continue;

        // Copied before the erase, which ends the entry's life. It is the combination as pressed,
        // so a release with Shift already up still carries the same event as the press.
        const KeyboardEvent released (it->second);
        held.erase (it);
        output->setEvent (released);
        return true;
    }

    return false;
}

} // namespace control
