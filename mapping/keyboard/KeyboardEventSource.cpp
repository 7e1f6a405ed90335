/*
 * Turns key events into an on or off value. Presses and releases arrive alike through pushEvent,
 * and process asks KeyboardState whether the combination is held now, so the event itself need not
 * say which it was.
 */
#include "mapping/keyboard/KeyboardEventSource.h"

#include "mapping/keyboard/KeyboardState.h"

namespace control
{

KeyboardEventSource::KeyboardEventSource()
    : input (new KeyboardEventPin (this)), prototype (new KeyboardEventPin (this)),
      output (new mapping::LogicPin (this))
{
    addInputPin ("input", input, {});
    addInputPin ("prototype", prototype, {});
    addOutputPin ("output", output);
}

void KeyboardEventSource::process (mapping::ChipPin* pin)
{
    if (pin == prototype)
        return;

    output->setValue (KeyboardState::isHeld (input->getEvent().getKeyPress()));
}

void KeyboardEventSource::pushEvent (const KeyboardEvent& event)
{
    input->setEvent (event);
}

} // namespace control
