#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** A parent of widgets that wants to know when a child's drawn content changed (a skin tree node takes a
    new snapshot for its mirrors), and that may route the child's repaints. A widget tells its parent when
    the parent is one. Message thread. */
class ContentChangedReceiver
{
public:
    virtual ~ContentChangedReceiver() = default;

    /** A child's drawn content changed. Message thread. */
    virtual void childContentChanged() = 0;

    /** A child asks to be repainted; plainly at once unless the parent routes it elsewhere (the skin's
        timed repainter). Message thread. */
    virtual void childRepaintRequested (juce::Component& child) { child.repaint(); }
};

} // namespace maquillage
