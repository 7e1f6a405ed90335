#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

class ColouredTextComponent;

/** Hears the mouse over a coloured text label. Every operation does nothing by default. Message thread. */
class ColouredTextComponentListener
{
public:
    /** The pointer entered the label. Message thread only. */
    virtual void textMouseEnter (ColouredTextComponent&, const juce::MouseEvent&) {}

    /** The pointer left the label. Message thread only. */
    virtual void textMouseExit (ColouredTextComponent&, const juce::MouseEvent&) {}

    /** A button went down over the label. Message thread only. */
    virtual void textMouseDown (ColouredTextComponent&, const juce::MouseEvent&) {}

    /** The wheel turned over the label. Message thread only. */
    virtual void textMouseWheelMove (ColouredTextComponent&, const juce::MouseEvent&,
                                     const juce::MouseWheelDetails&)
    {
    }

    /** The label was double-clicked. Message thread only. */
    virtual void textMouseDoubleClick (ColouredTextComponent&, const juce::MouseEvent&) {}

protected:
    ~ColouredTextComponentListener() = default;
};

} // namespace vice
