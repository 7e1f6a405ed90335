#pragma once

namespace midi
{

// The circuit documents of the increment buttons and the value triggers.
struct MidiIncrementDocuments
{
    static const char* const normalPolarButton;
    static const char* const incDecButton;
    static const char* const incDecModifierButton;
    static const char* const directIntegerTrigger;
    static const char* const incDecIntegerTrigger;
    static const char* const normalPolarTrigger;
};

} // namespace midi
