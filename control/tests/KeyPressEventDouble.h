#pragma once

#include "control/ControllerEvent.h"

#include <memory>

namespace control_test_doubles
{

/** A keyboard event of a controller mapping: it carries one key press. */
struct KeyPressEventDouble : control::ControllerEvent
{
    explicit KeyPressEventDouble (juce::KeyPress keyPress) : key (keyPress) {}
    std::unique_ptr<ControllerEvent> clone() const override
    {
        return std::make_unique<KeyPressEventDouble> (key);
    }
    juce::KeyPress getKeyPress() const override { return key; }
    juce::KeyPress key;
};

} // namespace control_test_doubles
