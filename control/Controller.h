#pragma once

#include "control/ControllerDocument.h"

#include "foundation/core/RefCounted.h"

#include <juce_graphics/juce_graphics.h>

#include <cstdint>

namespace control
{

/** A controller the user can choose, list and bind to a controller mapping: a handle on one controller
    document, held through core::Ref. Two controllers are the same when they are the same object. Message
    thread. */
class Controller : public virtual core::RefCounted
{
public:
    /** The controller's document, owned by it. */
    virtual ControllerDocument* getDocument() = 0;

    /** True for a built-in controller, which is never written. */
    virtual bool isReadOnly() const = 0;

    /** Draws the controller's icon into the area. */
    virtual void paintIcon (juce::Graphics& g, const juce::Rectangle<int>& area) = 0;

    /** Draws a small emblem over a list row; nothing by default. */
    virtual void paintBadge (juce::Graphics&, const juce::Rectangle<int>&) {}

    /** The document's id. */
    uint32_t getId() { return getDocument()->getId(); }
};

} // namespace control
