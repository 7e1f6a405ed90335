#pragma once

#include "control/ControlAddress.h"
#include "control/EventPtr.h"

#include <map>

namespace control
{

/** One control whose state the output side of a controller sends back to an event of the input side. */
struct FeedbackEntry
{
    /** The control whose state is sent. */
    ControlAddress target;

    /** The event the state goes to, owned. */
    EventPtr event;

    /** Whether the feedback is wanted. */
    bool on = false;
};

/** The feedback entries of an input mapping set by the identity key of their events, handed to the output
    set before it writes its mappings. */
using FeedbackTable = std::map<int, FeedbackEntry>;

} // namespace control
