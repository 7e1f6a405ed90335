#pragma once

#include "control/ControlAction.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** Performs the action on the first control of the widget's skin node (its first in-address, translated
    through the layout manager) in the control centre; false when there is no node, address or centre.
    Message thread. */
bool driveWidgetControl (juce::Component& widget, const control::ControlAction& action);

} // namespace maquillage
