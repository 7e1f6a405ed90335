#pragma once

#include "control/ControllerMapping.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The computer keyboard's controller mapping: its keyboard event pool is a key listener that turns the
    key presses of the window it listens to into the mapping's commands. The main window adds the pool of
    the first active keyboard mapping as one of its key listeners. The keyboard has no output side. */
class KeyboardControllerMapping : public ControllerMapping
{
public:
    /** Takes ownership of the input set (never null). Message thread. */
    KeyboardControllerMapping (EventMappingSet* inputSet, AliasTranslator* translator)
        : ControllerMapping (inputSet, nullptr, translator)
    {
    }

    /** Always Kinds::keyboard. Any thread. */
    int32_t getKind() const final { return Kinds::keyboard; }

    /** The keyboard event pool; it lives as long as the mapping. Message thread. */
    virtual juce::KeyListener& getKeyboardEventPool() = 0;
};

} // namespace control
