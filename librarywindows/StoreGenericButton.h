#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane_engine
{

/** The store's plain button ("Retry"): a dark grey rounded box, outlined in white under the mouse, with
    its text in white (dimmed while disabled). Message thread. */
class StoreGenericButton : public juce::Button
{
public:
    explicit StoreGenericButton (const juce::String& name);

protected:
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;
};

} // namespace torvane_engine
