/*
 * Gives the two output hooks empty bodies, so a subclass overrides only those it needs.
 */
#include "control/OutputMappingSet.h"

namespace control
{

void OutputMappingSet::sendDeviceEvent (const juce::String&, int) {}

void OutputMappingSet::setFeedbackTable (const FeedbackTable&) {}

} // namespace control
