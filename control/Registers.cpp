/*
 * Supplies the owner name as one string, built on the first call and shared by reference from then
 * on.
 */
#include "control/Registers.h"

namespace control
{

const juce::String& Registers::ownerName()
{
    static const juce::String name ("Registers");
    return name;
}

} // namespace control
