/*
 * Returns one shared static string by reference, built on the first call.
 */
#include "control/Modifiers.h"

namespace control
{

const juce::String& Modifiers::ownerName()
{
    static const juce::String name ("Modifiers");
    return name;
}

} // namespace control
