#pragma once

#include "control/Controller.h"

#include "foundation/core/Notification.h"
#include "foundation/core/Notifier.h"
#include "foundation/core/Ref.h"

#include <cstdint>

namespace juce
{
class LookAndFeel;
} // namespace juce

namespace control
{

class ControllerListBase;
class OwnedInfoWindow;

/** Told after every change of a controller list. */
class ControllerListBaseListener
{
public:
    virtual ~ControllerListBaseListener() = default;

    /** The list changed. The thread that changed it (the message thread). */
    virtual void controllerListChanged (const ControllerListBase* list) = 0;
};

/** An ordered set of controllers of one kind with unique ids, which tells its listeners of every change.
    Message thread. */
class ControllerListBase
    : public core::Notifier<ControllerListBase, ControllerListBaseListener,
                            core::Notification<ControllerListBase, ControllerListBaseListener>>
{
public:
    ~ControllerListBase() override = default;

    /** The index of the controller (visible ones first), or -1. */
    virtual int indexOf (const core::Ref<Controller>& controller) const = 0;

    /** The controller at the index, or null. */
    virtual core::Ref<Controller> getController (int index) const = 0;

    /** The first visible, else hidden, controller of that id, or null. */
    virtual core::Ref<Controller> findById (uint32_t id) const = 0;

    /** The visible controllers, or all. */
    virtual int getNumControllers (bool includeHidden) const = 0;

    /** Adds the controller with a unique id (saving a renumbered document when asked), hidden, appended, or
        beside controllers of its model or maker; notifies. */
    virtual void add (const core::Ref<Controller>& controller, bool hidden, bool saveIfRenumbered,
                      bool grouped) = 0;

    /** Removes the controller; notifies. */
    virtual void remove (const core::Ref<Controller>& controller) = 0;

    /** Removes every controller; notifies. */
    virtual void clear() = 0;

    /** The id itself when no visible controller holds it, else nextFreeId. */
    virtual uint32_t uniqueId (uint32_t id) const = 0;

    /** An id above 0 that no visible controller holds. */
    virtual uint32_t nextFreeId() const = 0;

    /** Shows the info window on the controller's record, owned by owner (taken down with it), with the
        look-and-feel when not null, and returns; OK stores the edited record in the controller's document
        and notifies, Cancel changes nothing. */
    virtual void editInfo (const core::Ref<Controller>& controller, juce::LookAndFeel* lookAndFeel,
                           OwnedInfoWindow& owner) = 0;
};

} // namespace control
