#include "skin/tree/LayoutComponent.h"

#include "skin/layout/InternalSettings.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

namespace maquillage
{

LayoutComponent::LayoutComponent (std::unique_ptr<juce::Component> newWidget,
                                  const LayoutComponentStyle& style)
    : describedStyle (style)
{
    setComponent (std::move (newWidget));
}

LayoutComponent::~LayoutComponent()
{
    // Children other than the widget belong to the tree's owner; the widget is ours.
    widget.reset();
}

void LayoutComponent::setName (const juce::String& newName)
{
    id = newName;
    setComponentID (newName);
    juce::Component::setName ("[" + newName + "]");

    if (widget != nullptr)
        widget->setName (newName);
}

juce::String LayoutComponent::getComponentName() const
{
    return widget != nullptr ? widget->getName() : getComponentID();
}

void LayoutComponent::setComponent (std::unique_ptr<juce::Component> newWidget)
{
    widget = std::move (newWidget);

    if (widget != nullptr)
        addAndMakeVisible (*widget);
}

juce::Component* LayoutComponent::releaseComponent()
{
    return widget.release();
}

ComponentAdditionalBehaviour* LayoutComponent::getBehaviour() const noexcept
{
    return dynamic_cast<ComponentAdditionalBehaviour*> (widget.get());
}

juce::String LayoutComponent::getText() const
{
    if (auto* behaviour = getBehaviour())
        return behaviour->getWidgetText();

    return text;
}

void LayoutComponent::readActionAttributes (const juce::XmlElement& element)
{
    for (auto name : {"controlAddress", "controlAddressIn"})
    {
        if (!element.hasAttribute (name))
            continue;

        juce::StringArray parts;
        parts.addTokens (element.getStringAttribute (name), ";", "\"");

        for (auto& part : parts)
            if (part.trim().isNotEmpty())
                controlAddresses.add (part.trim().unquoted());
    }
}

void LayoutComponent::setOnDesktop (int mode, bool)
{
    desktopRequests.add (mode);
}

namespace
{
    constexpr const char* kStateX = "displayedStyle.xPosition";
    constexpr const char* kStateY = "displayedStyle.yPosition";
    constexpr const char* kStateHeight = "displayedStyle.height";
    constexpr const char* kStateWidth = "displayedStyle.width";
    constexpr const char* kStateOnDesktop = "describedStyle.isOnDesktop";
} // namespace

juce::String LayoutComponent::getPersistentState() const
{
    if (displayedStyle.height.getValue() <= 0)
        return {};

    juce::PropertySet state;
    state.setValue (kStateX, displayedStyle.x.getValue());
    state.setValue (kStateY, displayedStyle.y.getValue());
    state.setValue (kStateHeight, displayedStyle.height.getValue());
    state.setValue (kStateWidth, displayedStyle.width.getValue());
    state.setValue (kStateOnDesktop, describedStyle.isOnDesktop.getValue());
    return InternalSettings::toDocumentText (
        *state.createXml (InternalSettings::toElementName (getComponentName())));
}

void LayoutComponent::restorePersistentState (const juce::XmlElement& saved)
{
    juce::PropertySet state;
    state.restoreFromXml (saved);

    auto restore = [&state] (const char* key, auto& property)
    {
        if (state.containsKey (key))
            property = state.getIntValue (key);
    };

    restore (kStateX, displayedStyle.x);
    restore (kStateY, displayedStyle.y);
    restore (kStateHeight, displayedStyle.height);
    restore (kStateWidth, displayedStyle.width);
    restore (kStateOnDesktop, describedStyle.isOnDesktop);
}

} // namespace maquillage
