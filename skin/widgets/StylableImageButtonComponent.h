#pragma once

#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/StylableWidgetStyle.h"

namespace maquillage
{

/** The skin's "button": a toggle whose state follows the control value sent to it (a logic value, or a
    number other than 0) without telling its listeners; a click toggles its node's control. Message
    thread. */
class StylableImageButtonComponent : public juce::Button,
                                     public ComponentAdditionalBehaviour,
                                     public StylableWidgetStyle
{
public:
    /** An untoggled button without text. */
    StylableImageButtonComponent();
    ~StylableImageButtonComponent() override;

    juce::String getWidgetTypeName() const override { return "button"; }
    void setControlValue (const control::ControlAddress& address,
                          const control::ControlValue& value) override;

protected:
    /** Toggles the node's control. */
    void clicked() override;
    /** A light disc while on, a grey one while off. */
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableImageButtonComponent)
};

} // namespace maquillage
