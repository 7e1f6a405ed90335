#pragma once

#include "skin/style/LayoutComponentStyle.h"
#include "skin/widgets/CalloutContent.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <memory>

namespace maquillage
{

class LayoutComponent;
class StylableCalloutBox;
class StylableImageButtonComponent;

/** The skin's "collapsibleBlock": shows its "contentBlock" in place when it is at least as large as the
    content declares, and otherwise collapses to its "placeholderButton", whose press opens the content in a
    call-out box. Both are built once, from the block's element. Message thread. */
class StylableCollapsibleComponent : public juce::Component,
                                     public ComponentAdditionalBehaviour,
                                     public juce::Button::Listener
{
public:
    StylableCollapsibleComponent();
    ~StylableCollapsibleComponent() override;

    juce::String getTypeName() const override { return "collapsibleBlock"; }
    /** Builds the placeholder button and the content (with its call-out box) from the element's children. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;

    /** Shows the content in place when it fits, else the placeholder button. */
    void resized() override;
    /** A press on the placeholder opens the content in the call-out box, modally on the desktop. */
    void buttonClicked (juce::Button* button) override;

    LayoutComponent* getContent() const noexcept { return popup.content.get(); }
    StylableImageButtonComponent* getPlaceholderButton() const noexcept { return placeholderButton.get(); }
    StylableCalloutBox* getCallout() const noexcept { return popup.callout.get(); }

private:
    std::unique_ptr<StylableImageButtonComponent> placeholderButton;
    LayoutComponentStyle buttonStyle;
    CalloutContent popup; // goes before the button it points at
    SkinSource* skinSource = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableCollapsibleComponent)
};

} // namespace maquillage
