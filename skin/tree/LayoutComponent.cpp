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
    // Children other than the widget belong to the tree's owner; the widget is ours, unless borrowed.
    widget.reset();

    if (auto* borrowed = borrowedWidget.getComponent())
        removeChildComponent (borrowed);
}

void LayoutComponent::setName (const juce::String& newName)
{
    id = newName;
    setComponentID (newName);
    juce::Component::setName ("[" + newName + "]");

    if (auto* shown = getComponent())
        shown->setName (newName);
}

juce::String LayoutComponent::getComponentName() const
{
    auto* shown = getComponent();
    return shown != nullptr ? shown->getName() : getComponentID();
}

void LayoutComponent::setComponent (std::unique_ptr<juce::Component> newWidget)
{
    if (auto* borrowed = borrowedWidget.getComponent())
        removeChildComponent (borrowed);

    borrowedWidget = nullptr;
    widget = std::move (newWidget);

    if (widget != nullptr)
    {
        addAndMakeVisible (*widget);
        widget->setBounds (getLocalBounds());
    }
}

void LayoutComponent::setBorrowedComponent (juce::Component* borrowed)
{
    setComponent (nullptr);
    borrowedWidget = borrowed;

    if (borrowed != nullptr)
    {
        addAndMakeVisible (borrowed);
        borrowed->setBounds (getLocalBounds());
    }
}

juce::Component* LayoutComponent::releaseComponent()
{
    return widget.release();
}

void LayoutComponent::resized()
{
    if (auto* shown = getComponent())
        shown->setBounds (getLocalBounds());
}

ComponentAdditionalBehaviour* LayoutComponent::getBehaviour() const noexcept
{
    return dynamic_cast<ComponentAdditionalBehaviour*> (getComponent());
}

void LayoutComponent::setTextQuietly (const juce::String& newText)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();

    if (messages == nullptr || !messages->isThisTheMessageThread())
    {
        juce::Component::SafePointer<LayoutComponent> node (this);
        juce::MessageManager::callAsync (
            [node, newText]
            {
                if (auto* alive = node.getComponent())
                    alive->setTextQuietly (newText);
            });
        return;
    }

    text = newText;

    if (auto* behaviour = getBehaviour())
        if (behaviour->getWidgetText() != newText)
            behaviour->setWidgetText (newText);

    notifyStyleChanged();
}

void LayoutComponent::refreshStyle (SkinSource* source)
{
    auto* shown = getComponent();

    if (auto* behaviour = getBehaviour())
        behaviour->applyStyle (describedStyle, source, false);

    if (describedStyle.forceOpaque.isSet())
    {
        const auto opaque = describedStyle.forceOpaque.getValue();

        if (shown != nullptr)
            shown->setOpaque (opaque);

        setOpaque (opaque);
    }
    else
    {
        setOpaque (shown != nullptr && shown->isOpaque());
    }

    notifyStyleChanged();
}

juce::String LayoutComponent::getText() const
{
    if (auto* behaviour = getBehaviour())
        return behaviour->getWidgetText();

    return text.getText();
}

const std::vector<LayoutComponent::HandlerText>& LayoutComponent::getHandlerTexts()
{
    // The plain script handlers by attribute name (the click handler is templated and read apart).
    static const std::vector<HandlerText> texts = {
        {"onDblClick", "onDblClick", &LayoutComponent::onDblClick},
        {"onMouseEnter", "onMouseEnter", &LayoutComponent::onMouseEnter},
        {"onMouseExit", "onMouseExit", &LayoutComponent::onMouseExit},
        {"onMouseDrag", "onMouseDrag", &LayoutComponent::onMouseDrag},
        {"onItemDragEnter", "onItemDragEnter", &LayoutComponent::onItemDragEnter},
        {"onItemDragExit", "onItemDragExit", &LayoutComponent::onItemDragExit},
        {"onValueChanged", "onValueChanges", &LayoutComponent::onValueChanges},
        {"onSubmit", "onSubmit", &LayoutComponent::onSubmit},
        {"onDropped", "onDropped", &LayoutComponent::onDropped},
        {"onFileDropped", "onFileDropped", &LayoutComponent::onFileDropped},
        {"onResized", "onResized", &LayoutComponent::onResized},
        {"onVisibilityChanged", "onVisibilityChanged", &LayoutComponent::onVisibilityChanged},
    };

    return texts;
}

void LayoutComponent::readActionAttributes (const juce::XmlElement& element)
{
    if (element.hasAttribute ("onClick"))
        onClick = element.getStringAttribute ("onClick");

    for (auto& handler : getHandlerTexts())
        if (element.hasAttribute (handler.attribute))
            this->*handler.member = element.getStringAttribute (handler.attribute);

    if (element.hasAttribute ("dataSource"))
        dataSource = element.getStringAttribute ("dataSource");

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

    if (element.hasAttribute ("onClick"))
        onClick = juce::String();

    for (auto& handler : getHandlerTexts())
        if (element.hasAttribute (handler.attribute))
            (this->*handler.member).clear();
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
