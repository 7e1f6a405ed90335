/*
 * Sends a widget's action to the control centre under the first address of the layout node that is
 * its direct parent.
 */
#include "skin/widgets/WidgetControlDrive.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/Modifiers.h"
#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

bool driveWidgetControl (juce::Component& widget, const control::ControlAction& action)
{
    auto* node = dynamic_cast<LayoutComponent*> (widget.getParentComponent());
    auto* manager = LayoutManager::getInstanceWithoutCreating();
    auto* centre = control::ControlCenter::getInstance();
    // The empty check also guards the access to the first address below.
    if (node == nullptr || manager == nullptr || centre == nullptr || node->getControlAddresses().isEmpty())
        return false;

    control::ControlAddress address;
    if (!manager->translateAddress (node->getControlAddresses()[0], address))
        return false;

    // The command goes out with default-constructed modifiers, and its result is the caller's.
    return centre->performCommand (control::ControlCommand (address, action), control::Modifiers());
}

} // namespace maquillage
