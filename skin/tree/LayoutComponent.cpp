#include "skin/tree/LayoutComponent.h"

#include "skin/layout/LayoutManager.h"
#include "skin/style/BackgroundPainter.h"
#include "skin/style/BorderPainter.h"
#include "skin/style/DesaturateEffect.h"
#include "skin/tree/DesktopRecords.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/tree/LayoutComponentNativeProxy.h"
#include "skin/tree/LayoutComponentWindow.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/VirtualDataSource.h"

#include <type_traits>

namespace maquillage
{

namespace
{
    bool isMessageThread()
    {
        return juce::MessageManager::existsAndIsCurrentThread();
    }

    int now()
    {
        return static_cast<int> (juce::Time::getMillisecondCounter());
    }
} // namespace

LayoutComponent::LayoutComponent (std::unique_ptr<juce::Component> newWidget,
                                  const LayoutComponentStyle& style)
    : describedStyle (style)
{
    if (describedStyle.isOnDesktop.getValue() > 0)
        setOpaque (true);

    setComponent (std::move (newWidget));
    buildScrollContainer();
}

LayoutComponent::LayoutComponent (juce::Component* newWidget, const LayoutComponentStyle* style,
                                  SkinSource* source, bool owns)
    : skinSource (source), ownsChildren (owns), childNodesOwnedElsewhere (false)
{
    // Without a style the node keeps nothing: the widget a caller passed stays the caller's.
    if (style == nullptr)
        return;

    if (style->isOnDesktop.getValue() > 0)
        setOpaque (true);

    describedStyle = *style;

    if (owns)
        setComponent (std::unique_ptr<juce::Component> (newWidget));
    else
        setBorrowedComponent (newWidget);

    setInterceptsMouseClicks (false, true);

    if (auto* shown = getComponent())
        shown->setInterceptsMouseClicks (false, true);

    buildScrollContainer();
}

void LayoutComponent::buildScrollContainer()
{
    if (!describedStyle.overflow.isSet() || !describedStyle.overflow.getValue())
        return;

    viewport = std::make_unique<juce::Viewport>();
    viewport->setScrollBarsShown (false, false, false, false);

    if (describedStyle.overflowVisible.isSet())
        scrollbarsAllowed = describedStyle.overflowVisible.getValue();

    if (describedStyle.overflowAlign.isSet() && describedStyle.overflowAlign.toString().contains ("left"))
        viewport->setScrollBarPosition (false, true);

    // Built from a style of its own size only, the content node neither scrolls nor goes to the desktop.
    LayoutComponentStyle contentStyle;
    contentStyle.setProperty ("width", "100%");
    contentStyle.setProperty ("height", "100%");
    auto content = std::make_unique<LayoutComponentProxy> (contentStyle);
    content->describedStyle = describedStyle;
    content->setName ("proxy");

    // The children moved into the content belong to whoever owns the node's children.
    if (childNodesOwnedElsewhere)
    {
        content->ownsChildren = false;
        content->childNodesOwnedElsewhere = true;
    }

    scrollContent = content.get();

    viewport->setViewedComponent (content.release(), true);
    viewport->setFocusContainerType (juce::Component::FocusContainerType::focusContainer);
    addAndMakeVisible (*viewport, -1);
}

LayoutComponentProxy::LayoutComponentProxy (const LayoutComponentStyle& style)
    : LayoutComponent (nullptr, &style, nullptr, true)
{
    ++instances;
}

LayoutComponentProxy::~LayoutComponentProxy()
{
    --instances;
}

LayoutComponent::~LayoutComponent()
{
    // No look-up may find the node once it starts going.
    if (auto* manager = LayoutManager::getInstanceWithoutCreating())
        manager->unregisterComponent (this, true);

    stopTimer();
    stopFocusHandling();
    stopListeningToWidget();
    dragHighlightWindow.reset();

    if (auto* actions = GuiActionManager::getInstance())
    {
        removeListener (actions);
        removeComponentListener (actions);
    }

    clearEffects();
    unbindDataSource();
    dropHighlightBackground.reset();
    dropHighlightBorder.reset();
    dragImagePainter.reset();

    if (nativeProxy != nullptr)
    {
        // Nodes the node owns go with it; the others stay their owner's.
        if (ownsChildren)
            nativeProxy->deleteAllChildren();
        else if (childNodesOwnedElsewhere)
            nativeProxy->removeAllChildren();

        if (nativeProxy->getParentComponent() == this)
            removeChildComponent (nativeProxy.get());

        nativeProxy.reset();
    }

    if (ownsChildren)
    {
        widget.reset();
        viewport.reset();
        deleteAllChildren();
    }
    else if (childNodesOwnedElsewhere)
    {
        // The nodes below belong to the tree's owner; the widget is ours, unless borrowed.
        widget.reset();

        if (auto* borrowed = borrowedWidget.getComponent())
            removeChildComponent (borrowed);
    }
    else
    {
        widget.reset();

        while (getNumLayoutChildren() > 0)
        {
            auto* child = getLayoutChild (getNumLayoutChildren() - 1);
            child->removeMouseListener (this);

            if (auto* parent = child->getParentComponent())
                parent->removeChildComponent (child);

            if (auto* node = dynamic_cast<LayoutComponent*> (child))
                delete node;
        }
    }

    viewport.reset();
    scrollContent = nullptr;
    stopFollowingCursorTarget();
    borrowedWidget = nullptr;
}

void LayoutComponent::setName (const juce::String& newName)
{
    // Forced: a resolved id taken as the new text drops the placeholders it was filled from.
    id.setText (newName, true);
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
    {
        stopListeningToWidget();
        removeChildComponent (borrowed);
    }

    borrowedWidget = nullptr;

    if (widget != nullptr)
        stopListeningToWidget();

    widget = std::move (newWidget);
    attach (widget.get());
}

void LayoutComponent::setBorrowedComponent (juce::Component* borrowed)
{
    setComponent (nullptr);
    borrowedWidget = borrowed;
    attach (borrowed);
}

void LayoutComponent::attach (juce::Component* shown)
{
    if (shown == nullptr)
        return;

    shown->addComponentListener (this);
    addAndMakeVisible (shown, 0);
    shown->setBoundsInset (juce::BorderSize<int>());
    shown->addMouseListener (this, false);

    applyEffect();
    applyCursor();

    if (describedStyle.forceOpaque.isSet())
    {
        shown->setOpaque (describedStyle.forceOpaque.getValue());
        setOpaque (describedStyle.forceOpaque.getValue());
    }

    if (auto* behaviour = dynamic_cast<ComponentAdditionalBehaviour*> (shown))
        if (nativeProxy == nullptr && behaviour->needsNativeProxy())
            nativeProxy = std::make_unique<NativeProxyComponent> (this);
}

void LayoutComponent::stopListeningToWidget()
{
    if (auto* shown = getComponent())
    {
        shown->removeMouseListener (this);
        shown->removeComponentListener (this);
    }
}

juce::Component* LayoutComponent::detachComponent()
{
    stopListeningToWidget();
    return widget.release();
}

void LayoutComponent::setHandlesMouseEvents (bool handles)
{
    setInterceptsMouseClicks (handles, true);

    if (auto* shown = getComponent())
        shown->setInterceptsMouseClicks (handles, true);
}

ComponentAdditionalBehaviour* LayoutComponent::getBehaviour() const noexcept
{
    return dynamic_cast<ComponentAdditionalBehaviour*> (getComponent());
}

int LayoutComponent::getNumLayoutChildren() const
{
    auto count = getNumChildComponents();

    if (scrollContent != nullptr)
        count += scrollContent->getNumLayoutChildren();

    if (nativeProxy != nullptr)
        count += nativeProxy->getNumChildComponents();

    return count;
}

juce::Component* LayoutComponent::getLayoutChild (int index) const
{
    if (index < 0)
        return nullptr;

    auto* current = this;

    while (index >= current->getNumChildComponents())
    {
        if (current->scrollContent == nullptr)
        {
            if (current->nativeProxy == nullptr)
                return nullptr;

            return current->nativeProxy->getChildComponent (index - current->getNumChildComponents());
        }

        index -= current->getNumChildComponents();
        current = current->scrollContent;
    }

    return current->getChildComponent (index);
}

juce::String LayoutComponent::getOwnText() const
{
    const juce::SpinLock::ScopedLockType hold (textLock);
    return text.getText();
}

void LayoutComponent::setOwnText (const juce::String& newText)
{
    const juce::SpinLock::ScopedLockType hold (textLock);
    text.setText (newText, true);
}

void LayoutComponent::setText (const juce::String& newText)
{
    setOwnText (newText);
    textChanged();
}

void LayoutComponent::textChanged()
{
    if (!isMessageThread())
    {
        vice::MessageListener::MessagePtr message (new vice::MessageListener::Message());
        message->type = textChangedMessage;
        postMessage (message);
        return;
    }

    if (auto* behaviour = getBehaviour())
    {
        const auto own = getOwnText();

        if (behaviour->getText() != own)
            behaviour->setText (own);
    }

    notifyListeners (&Listener::textChanged);
}

void LayoutComponent::setTooltip (const juce::String& newTooltip)
{
    {
        const juce::SpinLock::ScopedLockType hold (textLock);
        tooltip = newTooltip;
    }

    // The widget's own tooltip belongs to the message thread.
    if (!isMessageThread())
    {
        vice::MessageListener::MessagePtr message (new vice::MessageListener::Message());
        message->type = applyTooltipMessage;
        postMessage (message);
        return;
    }

    applyTooltip();
}

juce::String LayoutComponent::getTooltip() const
{
    const juce::SpinLock::ScopedLockType hold (textLock);
    return tooltip;
}

void LayoutComponent::applyTooltip()
{
    if (auto* client = dynamic_cast<juce::SettableTooltipClient*> (getComponent()))
        client->setTooltip (getTooltip());
}

void LayoutComponent::setControlValue (const control::ControlAddress& address,
                                       const control::ControlValue& value)
{
    auto* behaviour = getBehaviour();

    if (behaviour == nullptr)
        return;

    behaviour->setControlValue (address, value);

    // A text-wide node changes its size with a new text.
    if (value.getKind() == control::ControlValue::Kind::string && describedStyle.width.getValue() == -2)
        if (auto* manager = LayoutManager::getInstanceWithoutCreating())
            manager->updateLayoutOf (LayoutManager::findParentLayoutComponent (this), true, false, false,
                                     now());
}

control::ControlValue LayoutComponent::getControlValue (const control::ControlAddress& address) const
{
    if (auto* behaviour = getBehaviour())
        return behaviour->getControlValue (address);

    return {};
}

void LayoutComponent::addListener (Listener* listener)
{
    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void LayoutComponent::notifyListeners (void (Listener::*notification) (LayoutComponent*))
{
    // From the last position down: a listener may remove itself or others, or delete the node.
    juce::Component::SafePointer<LayoutComponent> alive (this);

    for (auto position = listeners.size(); position > 0; --position)
    {
        if (listeners.size() < position)
            position = listeners.size();

        if (position == 0)
            return;

        (listeners.getUnchecked (position - 1)->*notification) (this);

        if (alive == nullptr)
            return;
    }
}

void LayoutComponent::notifyStyleChanged()
{
    notifyListeners (&Listener::styleChanged);
}

//==================================================================================================
// Appearance.

void LayoutComponent::applyStyle (SkinSource* source)
{
    auto* shown = getComponent();

    if (auto* behaviour = getBehaviour())
        behaviour->applyStyle (describedStyle, source, true);

    if (describedStyle.forceOpaque.isSet())
    {
        const auto opaque = describedStyle.forceOpaque.getValue();

        if (shown != nullptr)
            shown->setOpaque (opaque);

        setOpaque (opaque);
    }
    else
    {
        const auto opaque = shown != nullptr && shown->isOpaque();

        if (shown != nullptr && !opaque)
            shown->setOpaque (false);

        setOpaque (opaque);
    }

    notifyStyleChanged();
}

void LayoutComponent::deleteEffectsExcept (const void* kept)
{
    if (glowEffect.get() != kept)
        glowEffect.reset();

    if (shadowEffect.get() != kept)
        shadowEffect.reset();

    if (desaturateEffect.get() != kept)
        desaturateEffect.reset();
}

void LayoutComponent::clearEffects()
{
    if (auto* shown = getComponent())
        shown->setComponentEffect (nullptr);

    deleteEffectsExcept (nullptr);
}

void LayoutComponent::resetEffect()
{
    clearEffects();
    applyEffect();
}

void LayoutComponent::applyEffect()
{
    auto* shown = getComponent();

    if (shown == nullptr)
        return;

    const auto& styleEffect = describedStyle.effect;

    if (!styleEffect.isSet())
    {
        clearEffects();
        return;
    }

    const auto name = styleEffect.get (0).trim().toLowerCase();

    if (name == "opacity")
    {
        shown->setAlpha (juce::jlimit (0.0f, 1.0f, styleEffect.get (1).getFloatValue()));
        return;
    }

    if (name == "glow")
    {
        shown->setComponentEffect (nullptr);

        if (glowEffect == nullptr)
            glowEffect = std::make_unique<juce::GlowEffect>();

        deleteEffectsExcept (glowEffect.get());
        glowEffect->setGlowProperties (juce::jmax (0.0f, styleEffect.get (1).getFloatValue()),
                                       juce::Colour::fromString (styleEffect.get (2)));
        shown->setComponentEffect (glowEffect.get());
    }
    else if (name == "shadow")
    {
        shown->setComponentEffect (nullptr);

        if (shadowEffect == nullptr)
            shadowEffect = std::make_unique<juce::DropShadowEffect>();

        deleteEffectsExcept (shadowEffect.get());
        const auto alpha = juce::jlimit (0.0f, 1.0f, styleEffect.get (2).getFloatValue());
        const juce::DropShadow shadow (
            juce::Colours::black.withAlpha (alpha),
            juce::jmax (0, static_cast<int> (styleEffect.get (1).getFloatValue())),
            {styleEffect.get (3).getIntValue(), styleEffect.get (4).getIntValue()});
        shadowEffect->setShadowProperties (shadow);
        shown->setComponentEffect (shadowEffect.get());
    }
    else if (name == "desaturate")
    {
        shown->setComponentEffect (nullptr);

        if (desaturateEffect == nullptr)
            desaturateEffect = std::make_unique<DesaturateEffect>();

        deleteEffectsExcept (desaturateEffect.get());
        shown->setComponentEffect (desaturateEffect.get());
    }
}

void LayoutComponent::applyCursor()
{
    if (!describedStyle.cursor.isSet())
    {
        cursor = juce::MouseCursor (juce::MouseCursor::NormalCursor);
        return;
    }

    const auto chosen = describedStyle.cursor.getMouseCursor (skinSource);
    auto* target = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();

    // While a drag goes over a node with a highlight, the component under the mouse shows the cursor too.
    if (target != nullptr && (dragImagePainter != nullptr || dropHighlightBackground != nullptr) &&
        juce::ModifierKeys::getCurrentModifiersRealtime().isAnyMouseButtonDown())
        target->setMouseCursor (chosen);

    if (auto* shown = getComponent())
        shown->setMouseCursor (chosen);

    setMouseCursor (chosen);
    cursor = chosen;

    stopFollowingCursorTarget();
    cursorTarget = target;

    if (cursorTarget != nullptr)
        cursorTarget->addComponentListener (this);
}

void LayoutComponent::stopFollowingCursorTarget()
{
    if (cursorTarget != nullptr)
        cursorTarget->removeComponentListener (this);

    cursorTarget = nullptr;
}

void LayoutComponent::componentBeingDeleted (juce::Component& component)
{
    if (&component == cursorTarget)
        cursorTarget = nullptr;
    else if (&component == widget.get())
        widget.release(); // its owner deletes it: nothing of it is used again
}

void LayoutComponent::notifyAddedToLayout()
{
    if (auto* behaviour = getBehaviour())
        behaviour->addedToLayout();
}

void LayoutComponent::notifyLaidOut()
{
    if (auto* behaviour = getBehaviour())
        behaviour->layoutUpdated();
}

//==================================================================================================
// Style setters.

struct LayoutComponent::PostedValue
{
    virtual ~PostedValue() = default;
    virtual void apply (LayoutComponent& node, MessageType type, bool animate) const = 0;
};

template <typename Value> struct LayoutComponent::PostedStyleValue final : PostedValue
{
    PostedStyleValue (Value LayoutComponentStyle::*property_, const Value& value_)
        : property (property_), value (value_)
    {
    }

    void apply (LayoutComponent& node, MessageType type, bool animate) const override
    {
        node.setStyleValue (property, value, type, animate);
    }

    Value LayoutComponentStyle::*property;
    Value value;
};

namespace
{
    /** A posted style value: the message owns its copy, so a withdrawn message frees it too. */
    template <typename Payload> struct PayloadMessage final : vice::MessageListener::Message
    {
        std::unique_ptr<Payload> value;
    };

    using ColourOperation = void (ComponentAdditionalBehaviour::*) (const juce::String&);

    ColourOperation colourOperationOf (int type)
    {
        switch (type)
        {
        case LayoutComponent::borderColorMessage:
            return &ComponentAdditionalBehaviour::setBorderColour;
        case LayoutComponent::borderColorOverMessage:
            return &ComponentAdditionalBehaviour::setBorderColourOver;
        case LayoutComponent::backgroundColorMessage:
            return &ComponentAdditionalBehaviour::setBackgroundColour;
        case LayoutComponent::backgroundColorActiveMessage:
            return &ComponentAdditionalBehaviour::setBackgroundColourActive;
        case LayoutComponent::backgroundOverlayColorMessage:
            return &ComponentAdditionalBehaviour::setBackgroundOverlayColour;
        case LayoutComponent::backgroundOverlayColorActiveMessage:
            return &ComponentAdditionalBehaviour::setBackgroundOverlayColourActive;
        default:
            return nullptr;
        }
    }
} // namespace

void LayoutComponent::postPropertyMessage (int type, std::unique_ptr<PostedValue> property, bool value)
{
    juce::ReferenceCountedObjectPtr<PayloadMessage<PostedValue>> message (new PayloadMessage<PostedValue>());
    message->type = type;
    message->firstArgument = value ? 1 : 0;
    message->value = std::move (property);
    message->payload = message->value.get();
    postMessage (vice::MessageListener::MessagePtr (message.get()));
}

template <typename Value>
void LayoutComponent::setStyleValue (Value LayoutComponentStyle::*property, const Value& value,
                                     MessageType type, bool animate)
{
    if (!isMessageThread())
    {
        // Nothing is stored before the message thread handles the copy.
        postPropertyMessage (type, std::make_unique<PostedStyleValue<Value>> (property, value), animate);
        return;
    }

    if constexpr (std::is_same_v<Value, LayoutColor>)
        if (auto* behaviour = getBehaviour())
            if (auto operation = colourOperationOf (type))
                (behaviour->*operation) (value.toString());

    describedStyle.*property = value;
    followUp (type, animate);
}

void LayoutComponent::followUp (MessageType type, bool animate)
{
    switch (type)
    {
    case backgroundImageMessage:
        applyStyle (skinSource);
        break;
    case desktopFlagsMessage:
        setOnDesktop (describedStyle.isOnDesktop.getValue(), true);
        break;
    case widthMessage:
        changeSize (describedStyle.width, true, animate);
        break;
    case heightMessage:
        changeSize (describedStyle.height, false, animate);
        break;
    case maxWidthMessage:
    case minWidthMessage:
    case maxHeightMessage:
    case minHeightMessage:
        break;
    case xMessage:
    case yMessage:
        relayoutParent (animate);
        break;
    case borderColorMessage:
    case borderColorOverMessage:
    case backgroundColorMessage:
    case backgroundColorActiveMessage:
    case backgroundOverlayColorMessage:
    case backgroundOverlayColorActiveMessage:
        notifyStyleChanged();
        break;
    default:
        relayoutParent (false);
        break;
    }
}

void LayoutComponent::relayoutParent (bool animate)
{
    if (auto* actions = GuiActionManager::getInstance())
        actions->updateComponentLayout (LayoutManager::findParentLayoutComponent (this), animate);
}

void LayoutComponent::changeSize (const LayoutPosition& size, bool horizontal, bool animate)
{
    auto* manager = LayoutManager::getInstanceWithoutCreating();
    auto* parent = LayoutManager::findParentLayoutComponent (this);

    if (parent != nullptr && manager != nullptr && !animate)
    {
        manager->updateLayoutOf (parent, false, false, false, now());
        return;
    }

    // The node takes the number at once, whatever its unit; then its children follow.
    if (horizontal)
        setSize (size.getValue(), getHeight());
    else
        setSize (getWidth(), size.getValue());

    if (manager != nullptr)
        manager->updateLayoutOf (this, animate, false, false, now());
}

void LayoutComponent::setBackgroundImage (const LayoutString& value)
{
    setStyleValue (&LayoutComponentStyle::backgroundImage, value, backgroundImageMessage, false);
}

void LayoutComponent::setDesktopFlags (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::desktopFlags, value, desktopFlagsMessage, false);
}

void LayoutComponent::setMarginTop (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::marginTop, value, marginTopMessage, false);
}

void LayoutComponent::setMarginBottom (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::marginBottom, value, marginBottomMessage, false);
}

void LayoutComponent::setMarginLeft (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::marginLeft, value, marginLeftMessage, false);
}

void LayoutComponent::setMarginRight (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::marginRight, value, marginRightMessage, false);
}

void LayoutComponent::setPaddingTop (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::paddingTop, value, paddingTopMessage, false);
}

void LayoutComponent::setPaddingBottom (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::paddingBottom, value, paddingBottomMessage, false);
}

void LayoutComponent::setPaddingLeft (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::paddingLeft, value, paddingLeftMessage, false);
}

void LayoutComponent::setPaddingRight (const LayoutInt& value)
{
    setStyleValue (&LayoutComponentStyle::paddingRight, value, paddingRightMessage, false);
}

void LayoutComponent::setWidth (const LayoutPosition& value, bool animate)
{
    setStyleValue (&LayoutComponentStyle::width, value, widthMessage, animate);
}

void LayoutComponent::setMaxWidth (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::maxWidth, value, maxWidthMessage, false);
}

void LayoutComponent::setMinWidth (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::minWidth, value, minWidthMessage, false);
}

void LayoutComponent::setHeight (const LayoutPosition& value, bool animate)
{
    setStyleValue (&LayoutComponentStyle::height, value, heightMessage, animate);
}

void LayoutComponent::setMaxHeight (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::maxHeight, value, maxHeightMessage, false);
}

void LayoutComponent::setMinHeight (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::minHeight, value, minHeightMessage, false);
}

void LayoutComponent::setX (const LayoutPosition& value, bool animate)
{
    setStyleValue (&LayoutComponentStyle::x, value, xMessage, animate);
}

void LayoutComponent::setMaxX (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::maxX, value, maxXMessage, false);
}

void LayoutComponent::setMinX (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::minX, value, minXMessage, false);
}

void LayoutComponent::setY (const LayoutPosition& value, bool animate)
{
    setStyleValue (&LayoutComponentStyle::y, value, yMessage, animate);
}

void LayoutComponent::setMaxY (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::maxY, value, maxYMessage, false);
}

void LayoutComponent::setMinY (const LayoutPosition& value)
{
    setStyleValue (&LayoutComponentStyle::minY, value, minYMessage, false);
}

void LayoutComponent::setBorderColor (const LayoutColor& value)
{
    setStyleValue (&LayoutComponentStyle::borderColor, value, borderColorMessage, false);
}

void LayoutComponent::setBorderColorOver (const LayoutColor& value)
{
    setStyleValue (&LayoutComponentStyle::borderColorOver, value, borderColorOverMessage, false);
}

void LayoutComponent::setBackgroundColor (const LayoutColor& value)
{
    setStyleValue (&LayoutComponentStyle::backgroundColor, value, backgroundColorMessage, false);
}

void LayoutComponent::setBackgroundColorActive (const LayoutColor& value)
{
    setStyleValue (&LayoutComponentStyle::backgroundColorActive, value, backgroundColorActiveMessage, false);
}

void LayoutComponent::setBackgroundOverlayColor (const LayoutColor& value)
{
    setStyleValue (&LayoutComponentStyle::backgroundOverlayColor, value, backgroundOverlayColorMessage,
                   false);
}

void LayoutComponent::setBackgroundOverlayColorActive (const LayoutColor& value)
{
    setStyleValue (&LayoutComponentStyle::backgroundOverlayColorActive, value,
                   backgroundOverlayColorActiveMessage, false);
}

void LayoutComponent::grabKeyboardFocusAsync()
{
    if (isMessageThread())
    {
        grabKeyboardFocus();
        return;
    }

    vice::MessageListener::MessagePtr message (new vice::MessageListener::Message());
    message->type = grabKeyboardFocusMessage;
    postMessage (message);
}

void LayoutComponent::restoreViewPosition()
{
    if (viewport == nullptr || scrollContent == nullptr)
        return;

    viewport->setViewPosition (
        static_cast<int> (static_cast<float> (scrollContent->getWidth()) * scrollRatioX),
        static_cast<int> (static_cast<float> (scrollContent->getHeight()) * scrollRatioY));
}

void LayoutComponent::handleMessage (const vice::MessageListener::Message& message)
{
    const auto type = message.type;

    if (type == grabKeyboardFocusMessage)
        grabKeyboardFocus();
    else if (type == setOnDesktopMessage)
        setOnDesktop (message.firstArgument, message.secondArgument != 0);
    else if (type == textChangedMessage)
        textChanged();
    else if (type == applyTooltipMessage)
        applyTooltip();
    else if (type >= backgroundImageMessage && type <= backgroundOverlayColorActiveMessage &&
             message.payload != nullptr)
        static_cast<const PostedValue*> (message.payload)
            ->apply (*this, static_cast<MessageType> (type), message.firstArgument != 0);
}

//==================================================================================================

juce::String LayoutComponent::getText() const
{
    if (auto* behaviour = getBehaviour())
        return behaviour->getText();

    return getOwnText();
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

namespace
{
    // An address list cut at every ";", double quotes keeping a part whole; the parts as they stand.
    juce::StringArray splitAddresses (const juce::String& text)
    {
        juce::StringArray parts;
        parts.addTokens (text, ";", "\"");
        return parts;
    }
} // namespace

void LayoutComponent::readActionAttributes (const juce::XmlElement& element)
{
    const auto has = [&element] (const char* name) { return element.hasAttribute (name); };
    const auto read = [&element] (const char* name) { return element.getStringAttribute (name); };
    const auto readInto = [&] (const char* name, std::initializer_list<juce::String*> targets)
    {
        if (has (name))
            for (auto* target : targets)
                *target = read (name);
    };
    const auto holdsUp = [&] (const char* name)
    {
        if (has (name) && mappingHint.isEmpty())
            mappingHint = "Holder Button";
    };

    // Control attributes.
    if (has ("controlAddress"))
    {
        controlAddresses.addArray (splitAddresses (read ("controlAddress")));
        clickAddressOut = read ("controlAddress");
    }

    if (has ("controlAddressIn"))
        controlAddresses.addArray (splitAddresses (read ("controlAddressIn")));

    readInto ("onClickControlAddressOut", {&clickAddressOut});
    readInto ("onDblClickControlAddressOut", {&doubleClickAddressOut});
    readInto ("onMouseUpControlAddressOut", {&leftUpAddressOut, &rightUpAddressOut});
    holdsUp ("onMouseUpControlAddressOut");
    readInto ("onMouseDownControlAddressOut", {&leftDownAddressOut, &rightDownAddressOut});

    if (has ("onLeftHolderControlAddressOut"))
        readInto ("onLeftHolderControlAddressOut", {&leftUpAddressOut, &leftDownAddressOut});
    else
    {
        readInto ("onLeftMouseUpControlAddressOut", {&leftUpAddressOut});
        holdsUp ("onLeftMouseUpControlAddressOut");
        readInto ("onLeftMouseDownControlAddressOut", {&leftDownAddressOut});
    }

    if (has ("onRightHolderControlAddressOut"))
        readInto ("onRightHolderControlAddressOut", {&rightDownAddressOut, &rightUpAddressOut});
    else
    {
        readInto ("onRightMouseDownControlAddressOut", {&rightDownAddressOut});
        readInto ("onRightMouseUpControlAddressOut", {&rightUpAddressOut});
    }

    readInto ("onMouseDragControlAddressOut", {&mouseDragAddressOut});
    readInto ("onMouseEnterControlAddressOut", {&mouseEnterAddressOut});
    readInto ("onMouseExitControlAddressOut", {&mouseExitAddressOut});
    readInto ("onItemDragEnterControlAddressOut", {&itemDragEnterAddressOut});
    readInto ("onItemDragExitControlAddressOut", {&itemDragExitAddressOut});

    if (has ("onValueChangedControlAddressOut"))
        valueChangedAddressesOut.addArray (splitAddresses (read ("onValueChangedControlAddressOut")));

    readInto ("mappingHint", {&mappingHint});

    if (has ("learnable"))
        learnable = element.getBoolAttribute ("learnable", false);

    if (mappingHint.isEmpty())
        mappingHint = "Toggler Button";

    // Script attributes: the presses and releases count only with a text, the others whenever present.
    const auto readPress = [&] (const char* name, std::initializer_list<juce::String*> targets)
    {
        if (read (name).isNotEmpty())
            for (auto* target : targets)
                *target = read (name);
    };
    const auto readRelease = [&] (const char* name, std::initializer_list<TemplatedString*> targets)
    {
        if (read (name).isNotEmpty())
            for (auto* target : targets)
                *target = read (name);
    };

    readInto ("onResized", {&onResized});
    readInto ("onVisibilityChanged", {&onVisibilityChanged});

    if (has ("onClick"))
        onClick = read ("onClick");

    readInto ("onDblClick", {&onDblClick});
    readRelease ("onMouseUp", {&onLeftMouseUp, &onRightMouseUp});
    readPress ("onMouseDown", {&onLeftMouseDown, &onRightMouseDown});
    readRelease ("onLeftMouseUp", {&onLeftMouseUp});
    readPress ("onLeftMouseDown", {&onLeftMouseDown});
    readRelease ("onRightMouseUp", {&onRightMouseUp});
    readPress ("onRightMouseDown", {&onRightMouseDown});
    readInto ("onMouseEnter", {&onMouseEnter});
    readInto ("onMouseExit", {&onMouseExit});
    readInto ("onMouseDrag", {&onMouseDrag});
    readInto ("onItemDragEnter", {&onItemDragEnter});
    readInto ("onItemDragExit", {&onItemDragExit});
    readInto ("onValueChanged", {&onValueChanges});
    readInto ("onSubmit", {&onSubmit});
    readInto ("onEscape", {&onEscape});
    readInto ("onDropped", {&onDropped});
    readInto ("onFileDropped", {&onFileDropped});
    readInto ("canDrag", {&canDrag});
    readInto ("isInterestedInDrop", {&isInterestedInDrop});
    readInto ("isInterestedInFileDrop", {&isInterestedInFileDrop});

    if (has ("dragDescription"))
    {
        dragDescription = read ("dragDescription");
        createDragImagePainter();
    }

    const auto testsDrops = has ("isInterestedInDrop") || has ("isInterestedInFileDrop");

    if (testsDrops || has ("dropHighlightClass"))
        createDropHighlightPainters();

    if (has ("dragHighlighClass"))
        createDragImagePainter();

    if (testsDrops || has ("dragDescription"))
        setHandlesMouseEvents (true);

    if (has ("dataSource"))
    {
        unbindDataSource();
        dataSourceName = read ("dataSource");
        bindDataSource();
    }
}

void LayoutComponent::clearActionAttributes (const juce::XmlElement& element)
{
    if (element.hasAttribute ("controlAddress") || element.hasAttribute ("controlAddressIn"))
        controlAddresses.clear();

    if (element.hasAttribute ("controlAddress") || element.hasAttribute ("onClickControlAddressOut"))
        clickAddressOut.clear();

    if (element.hasAttribute ("onValueChangedControlAddressOut"))
        valueChangedAddressesOut.clear();

    if (element.hasAttribute ("onClick"))
        onClick = juce::String();

    for (auto& handler : getHandlerTexts())
        if (element.hasAttribute (handler.attribute))
            (this->*handler.member).clear();
}

bool LayoutComponent::setTemplateArgument (const juce::String& key, const juce::String& value)
{
    juce::StringPairArray arguments (true);
    arguments.set (key, value);
    return setTemplateArguments (arguments);
}

void LayoutComponent::collectTemplateKeys (juce::StringArray& keys) const
{
    {
        const juce::SpinLock::ScopedLockType hold (textLock);
        keys.addArray (text.getTemplateKeys());
    }

    keys.addArray (describedStyle.classes.getAllTemplateKeys());

    for (auto* script : {&onClick, &onLeftMouseUp, &onRightMouseUp, &dragDescription})
        keys.addArray (script->getTemplateKeys());

    for (int i = 0; i < getNumLayoutChildren(); ++i)
    {
        auto* child = getLayoutChild (i);

        if (auto* node = dynamic_cast<LayoutComponent*> (child))
            node->collectTemplateKeys (keys);
        else if (auto* behaviour = dynamic_cast<ComponentAdditionalBehaviour*> (child))
            behaviour->getTemplateKeys (keys);
    }
}

namespace
{
    /** Fills the text from the arguments; whether its resolved text changed. */
    bool fill (TemplatedString& text, const juce::StringPairArray& arguments)
    {
        const auto before = text.getText();
        text.setArguments (arguments);
        return text.getText() != before;
    }

    bool sameArguments (const juce::StringPairArray& a, const juce::StringPairArray& b)
    {
        if (a.size() != b.size())
            return false;

        for (auto& key : a.getAllKeys())
            if (!b.containsKey (key) || b[key] != a[key])
                return false;

        return true;
    }
} // namespace

bool LayoutComponent::setTemplateArguments (const juce::StringPairArray& arguments)
{
    if (sameArguments (arguments, templateArguments))
        return false;

    templateArguments = arguments;
    auto* manager = LayoutManager::getInstanceWithoutCreating();

    // A templated id names the node once: setName stores the resolved text without placeholders.
    if (id.hasTemplateKeys())
    {
        id.setArguments (arguments);

        if (manager != nullptr)
            manager->unregisterComponent (this, true);

        setName (id.toString());

        if (manager != nullptr)
            manager->registerComponent (this, true);
    }

    bool changed = false;

    {
        const juce::SpinLock::ScopedLockType hold (textLock);
        changed = text.hasTemplateKeys() && fill (text, arguments);
    }

    const auto classesBefore = describedStyle.classes.joinIntoString();
    describedStyle.classes.setArguments (arguments);
    changed = describedStyle.classes.joinIntoString() != classesBefore || changed;

    for (auto* script : {&onClick, &onLeftMouseUp, &onRightMouseUp, &dragDescription})
        changed = fill (*script, arguments) || changed;

    for (int i = 0; i < getNumLayoutChildren(); ++i)
    {
        auto* child = getLayoutChild (i);

        if (auto* node = dynamic_cast<LayoutComponent*> (child))
            changed = node->setTemplateArguments (arguments) || changed;
        else if (auto* behaviour = dynamic_cast<ComponentAdditionalBehaviour*> (child))
            changed = behaviour->setTemplateArguments (arguments) || changed;
    }

    if (!changed)
        return false;

    // The classes are applied again, but "visible" stays what it was.
    const auto visible = describedStyle.visible.getValue();

    if (manager != nullptr)
        manager->reapplyStylesOf (this, true);

    describedStyle.visible = visible;
    notifyStyleChanged();
    return true;
}

void LayoutComponent::adoptDescendants (juce::OwnedArray<LayoutComponent>& nodes)
{
    while (!nodes.isEmpty())
        ownedDescendants.add (nodes.removeAndReturn (0));
}

} // namespace maquillage
