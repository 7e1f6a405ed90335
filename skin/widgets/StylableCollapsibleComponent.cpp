#include "skin/widgets/StylableCollapsibleComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableCalloutBox.h"
#include "skin/widgets/StylableImageButtonComponent.h"

namespace maquillage
{

StylableCollapsibleComponent::StylableCollapsibleComponent()
{
    setPaintingIsUnclipped (true);
}

StylableCollapsibleComponent::~StylableCollapsibleComponent()
{
    if (callout != nullptr && callout->isCurrentlyModal (false))
        callout->exitModalState (0);
    callout.reset();
    content.reset();
    placeholderButton.reset();
}

void StylableCollapsibleComponent::initialise (const LayoutComponentStyle&, const juce::String&,
                                               SkinSource* source, GuiActionManager*,
                                               const juce::XmlElement* element)
{
    skinSource = source;
    auto* manager = LayoutManager::getInstanceWithoutCreating();
    if (element == nullptr || manager == nullptr)
        return;

    for (auto* child : element->getChildIterator())
    {
        if (child->hasTagName ("placeholderButton"))
        {
            buttonStyle = {};
            manager->applyStyleClasses (buttonStyle, child->getStringAttribute ("class"));
            const auto* first = child->getFirstChildElement();
            const auto text = first != nullptr && first->isTextElement() ? first->getText() : juce::String();

            if (placeholderButton != nullptr)
                placeholderButton->removeListener (static_cast<juce::Button::Listener*> (this));
            placeholderButton = std::make_unique<StylableImageButtonComponent>();
            placeholderButton->initialise (buttonStyle, text, source, nullptr, child);
            placeholderButton->addListener (static_cast<juce::Button::Listener*> (this));
            addAndMakeVisible (*placeholderButton);
        }
        else if (child->hasTagName ("contentBlock") && child->getNumChildElements() > 0)
        {
            // The content is a block of the element's own children, built apart from the skin's tree.
            juce::XmlElement block (*child);
            block.setTagName ("block");
            auto built = manager->buildDetachedComponent (block);
            if (built == nullptr)
                continue;

            calloutStyle = {};
            manager->applyStyleClasses (calloutStyle, child->getStringAttribute ("class"));
            LayoutManager::layoutComponent (*manager, 0, built.get(), false, nullptr, 1);

            callout.reset();
            content = std::move (built);
            callout = std::make_unique<StylableCalloutBox> (content.get(), calloutStyle);
            callout->applyStyle (calloutStyle, source, true);
        }
    }
}

void StylableCollapsibleComponent::resized()
{
    if (content == nullptr)
        return;

    const auto& declared = content->describedStyle;
    if (getWidth() >= declared.width.getValue() && getHeight() >= declared.height.getValue())
    {
        if (placeholderButton != nullptr)
            placeholderButton->setVisible (false);
        addAndMakeVisible (*content);
        content->setBounds (getLocalBounds());
        return;
    }

    if (callout != nullptr)
        callout->setContent (content.get());
    if (placeholderButton != nullptr)
    {
        placeholderButton->setVisible (true);
        placeholderButton->setBounds (getLocalBounds());
    }
}

void StylableCollapsibleComponent::buttonClicked (juce::Button* button)
{
    if (button == nullptr || !button->isDown() || content == nullptr || callout == nullptr)
        return;

    callout->launch (placeholderButton.get(), nullptr, true);
}

} // namespace maquillage
