#include "mapping/keyboard/KeyboardControllerMapping.h"

namespace control
{

KeyboardControllerMapping::KeyboardControllerMapping (ControlCenter* centre, AliasTranslator* translator)
    : ControllerMapping (new KeyboardEventMappingSet (centre), nullptr, translator),
      pool (new KeyboardEventPool())
{
    pool->getOutputPin().connect (&getKeyboardMappings().getInputPin());
}

KeyboardControllerMapping::~KeyboardControllerMapping()
{
    pool->getOutputPin().disconnect (&getKeyboardMappings().getInputPin());
    pool = nullptr;
}

void KeyboardControllerMapping::learnMapping (const ControlAddress&, int, juce::Component*) {}

} // namespace control
