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

    return text.getText();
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

void LayoutComponent::notifyStyleChanged()
{
    // A copy, so that a listener may remove itself while it is told.
    const auto toTell = listeners;

    for (auto* listener : toTell)
        if (listeners.contains (listener))
            listener->componentStyleChanged (*this);
}

void LayoutComponent::clearActionAttributes (const juce::XmlElement& element)
{
    if (element.hasAttribute ("controlAddress") || element.hasAttribute ("controlAddressIn"))
        controlAddresses.clear();
}

bool LayoutComponent::setTemplateArgument (const juce::String& key, const juce::String& value)
{
    if (templateArguments.containsKey (key) && templateArguments[key] == value)
        return false;

    templateArguments.set (key, value);
    return true;
}

void LayoutComponent::collectTemplateKeys (juce::StringArray& keys) const
{
    keys.addArray (text.getTemplateKeys());

    for (int i = 0; i < getNumLayoutChildren(); ++i)
        if (auto* child = dynamic_cast<LayoutComponent*> (getLayoutChild (i)))
            child->collectTemplateKeys (keys);
}

bool LayoutComponent::setTemplateArguments (const juce::StringPairArray& arguments)
{
    templateArguments = arguments;
    bool changed = false;

    if (text.hasTemplateKeys())
    {
        const auto before = text.getText();
        text.setArguments (arguments);
        changed = text.getText() != before;
    }

    for (int i = 0; i < getNumLayoutChildren(); ++i)
        if (auto* child = dynamic_cast<LayoutComponent*> (getLayoutChild (i)))
            changed = child->setTemplateArguments (arguments) || changed;

    return changed;
}

void LayoutComponent::adoptDescendants (juce::OwnedArray<LayoutComponent>& nodes)
{
    while (!nodes.isEmpty())
        ownedDescendants.add (nodes.removeAndReturn (0));
}

void LayoutComponent::setCursorFromText (const juce::String& newCursorText)
{
    static const std::pair<const char*, juce::MouseCursor::StandardCursorType> cursors[] = {
        {"pointer", juce::MouseCursor::PointingHandCursor},
        {"text", juce::MouseCursor::IBeamCursor},
        {"crosshair", juce::MouseCursor::CrosshairCursor},
        {"move", juce::MouseCursor::DraggingHandCursor},
        {"wait", juce::MouseCursor::WaitCursor},
        {"none", juce::MouseCursor::NoCursor},
    };

    cursorText = newCursorText;
    auto type = juce::MouseCursor::NormalCursor;

    for (auto& [name, standard] : cursors)
        if (newCursorText.trim() == name)
            type = standard;

    setMouseCursor (type);
}

void LayoutComponent::rebuildEffects()
{
    ++effectRebuilds;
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
