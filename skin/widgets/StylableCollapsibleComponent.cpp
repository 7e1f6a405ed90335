/*
 * Switches one content component between two homes, the block itself and a call-out box, according
 * to the room available. initialise builds the button and the content but places neither; resized
 * then decides which is seen, and buttonClicked opens the box. The content is moved between the
 * homes, never copied, so it keeps its state.
 */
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
    // The call-out box is launched with a plain pointer to the button as its target, so it must be
    // gone before the button is.
    popup = {};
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
        else if (child->hasTagName ("contentBlock"))
        {
            // A block that builds no content leaves an earlier popup in place; with several usable
            // blocks the last one wins.
            if (auto built = CalloutContent::build (*child, source); built.content != nullptr)
                popup = std::move (built);
        }
    }
}

void StylableCollapsibleComponent::resized()
{
    auto* content = popup.content.get();
    if (content == nullptr)
        return;

    // Both sides must fit, and an exact match counts: content declared 300 by 200 shows in place
    // at 300 by 200 but collapses at 300 by 199.
    const auto& declared = content->describedStyle;
    if (getWidth() >= declared.width.getValue() && getHeight() >= declared.height.getValue())
    {
        if (placeholderButton != nullptr)
            placeholderButton->setVisible (false);
        addAndMakeVisible (content);
        content->setBounds (getLocalBounds());
        return;
    }

    // Takes the content back out of the block, where an earlier, larger size may have put it.
    if (popup.callout != nullptr)
        popup.callout->setContent (content);
    if (placeholderButton != nullptr)
    {
        placeholderButton->setVisible (true);
        placeholderButton->setBounds (getLocalBounds());
    }
}

void StylableCollapsibleComponent::buttonClicked (juce::Button* button)
{
    // A click reported while the button is not down is ignored.
    if (button == nullptr || !button->isDown() || popup.content == nullptr || popup.callout == nullptr)
        return;

    popup.callout->launch (placeholderButton.get(), nullptr, true);
}

} // namespace maquillage
