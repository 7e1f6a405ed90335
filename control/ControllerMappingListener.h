#pragma once

#include "control/Controller.h"
#include "foundation/core/Ref.h"

namespace control
{

class ControllerMapping;

/** Hears that a controller mapping was bound to another controller, or to none. */
class ControllerMappingListener
{
public:
    virtual ~ControllerMappingListener() = default;

    /** The mapping now holds the new controller (null when none) and its sets hold its mappings. Message
        thread. */
    virtual void controllerChanged (const ControllerMapping* mapping,
                                    core::Ref<Controller> newController) = 0;
};

} // namespace control
