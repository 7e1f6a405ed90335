#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** A box that throws a drop shadow round its first child, which fills it. Message thread only. */
class EffectBox : public juce::Component
{
public:
    /** Black at alpha 0.8, radius 2, offset (10, 10). Message thread only. */
    EffectBox();

    /** Removes the effect. Message thread only. */
    ~EffectBox() override;

    /** Message thread only. */
    void resized() override;

private:
    juce::DropShadowEffect shadow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectBox)
};

} // namespace lube
