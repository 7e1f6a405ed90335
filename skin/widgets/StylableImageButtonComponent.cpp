#include "skin/widgets/StylableImageButtonComponent.h"

#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableCalloutBox.h"

#include "skin/layout/LayoutManager.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/WidgetMessage.h"
#include "skin/widgets/WidgetParameters.h"

namespace maquillage
{

namespace
{
    // How long a trigger shows the button down.
    constexpr int kFlashMs = 100;

    // The message kind carrying a control value sent from another thread.
    constexpr int kControlValueMessage = 0;

    /** The event re-expressed for another button of the group: it is the event's component and originator,
        with one click. */
    juce::MouseEvent eventFor (const juce::MouseEvent& event, juce::Component& target)
    {
        const auto relative = event.getEventRelativeTo (&target);
        return juce::MouseEvent (event.source, relative.position, event.mods, event.pressure,
                                 event.orientation, event.rotation, event.tiltX, event.tiltY, &target,
                                 &target, event.eventTime, relative.mouseDownPosition, event.mouseDownTime, 1,
                                 false);
    }
} // namespace

StylableImageButtonComponent::StylableImageButtonComponent() : juce::Button ({})
{
    setPaintingIsUnclipped (true);
    setTriggeredOnMouseDown (true);
    textPainter.setOwner (this);
}

StylableImageButtonComponent::~StylableImageButtonComponent()
{
    popoverWatcher.reset();
    popover = {};
    juce::Button::removeListener (this);
    cancelPendingUpdate();
}

control::ControlValue StylableImageButtonComponent::parseNumberValue (const juce::String& number)
{
    if (number.containsChar ('.'))
        return control::ControlValue (control::ControlValue::normalTag, number.getDoubleValue());
    return control::ControlValue (control::ControlValue::integerTag, number.getIntValue());
}

juce::String StylableImageButtonComponent::toDisplayText (const juce::String& given) const
{
    auto shown = preunit + given + unit;
    if (firstCharacterIsUpperCase && shown.isNotEmpty() && juce::CharacterFunctions::isLowerCase (shown[0]))
        shown = shown.substring (0, 1).toUpperCase() + shown.substring (1);
    return shown;
}

void StylableImageButtonComponent::initialise (const LayoutComponentStyle& style,
                                               const juce::String& givenText, SkinSource* source,
                                               GuiActionManager* actions, const juce::XmlElement* element)
{
    setStyleSource (source);

    actionManager = actions;
    if (actions != nullptr)
    {
        juce::Button::addListener (actions);
        addListener (static_cast<Listener*> (actions));
    }

    juce::Button::addListener (this);
    // Shown with what the parameters read below add to texts from now on.
    baseText = toDisplayText (givenText);
    setButtonText (baseText);
    textPainter.setText (baseText, false);

    forEachWidgetParameter (
        element,
        [this] (const juce::String& name, const juce::XmlElement& param)
        {
            const auto value = param.getStringAttribute ("value");
            const auto flag = param.getBoolAttribute ("value");
            if (name == "displayCurrentValue")
                displayCurrentValue = flag;
            else if (name == "controlValue")
            {
                controlValueText = value;
                controlValue = hasTemplateDelimiters (value)
                                   ? nullptr
                                   : std::make_unique<control::ControlValue> (parseNumberValue (value));
            }
            else if (name == "stringControlValue")
            {
                stringControlValueText = value;
                stringControlValue = std::make_unique<control::ControlValue> (
                    control::ControlValue::stringTag, stringControlValueText.toString());
            }
            else if (name == "realControlValue")
            {
                // Its text is kept as the value's: arguments complete it into a value.
                controlValueText = value;
                if (!hasTemplateDelimiters (value))
                    realControlValue = std::make_unique<control::ControlValue> (
                        control::ControlValue::realTag, value.getDoubleValue());
            }
            else if (name == "controlValueDelta")
                controlValueDelta = std::make_unique<control::ControlValue> (
                    control::ControlValue::integerTag, value.getIntValue());
            else if (name == "realControlValueDelta")
                realControlValueDelta = std::make_unique<control::ControlValue> (
                    control::ControlValue::realTag, value.getDoubleValue());
            else if (name == "normalControlValueDelta")
                // Kept as a plain number: a normal value would clamp a negative step to 0.
                normalControlValueDelta = std::make_unique<control::ControlValue> (
                    control::ControlValue::realTag, value.getDoubleValue());
            else if (name == "selectable")
                selectable = flag;
            else if (name == "editable")
            {
                editable = flag;
                setInterceptsMouseClicks (false, true);
            }
            else if (name == "toggleable")
            {
                toggleable = flag;
                setClickingTogglesState (true);
            }
            else if (name == "toggleState")
            {
                // Silently: a click would reach the action manager, whose command to a logic control
                // toggles it, so every load would flip the bound control.
                setToggleState (flag, juce::dontSendNotification);
                setClickingTogglesState (true);
            }
            else if (name == "tooltipText")
                setTooltip (value);
            else if (name == "dynamicTooltipText")
                dynamicTooltip = flag;
            else if (name == "displayText")
                displayText = flag;
            else if (name == "displayIcons")
                displayIcons = flag;
            else if (name == "itemHeight")
                itemHeight = value.getIntValue();
            else if (name == "autoRepeat")
            {
                const auto speed = value.getIntValue();
                setRepeatSpeed (param.getIntAttribute ("initialDelay", speed), speed,
                                param.getIntAttribute ("minValue", 0));
            }
            else if (name == "selectionOffset")
                selectionOffset = value.getIntValue();
            else if (name == "controlOffset")
                controlOffset = value.getIntValue();
            else if (name == "mouseGroup")
            {
                mouseGroup = value;
                maxDeepSearch = param.getIntAttribute ("maxDeepSearch", 0);
                dragCanBroadcastMouseUpEvent = param.getBoolAttribute ("dragCanBroadcastMouseUpEvent", true);
            }
            else if (name == "firstCharacterIsUpperCase")
                firstCharacterIsUpperCase = flag;
            else if (name == "background-image")
            {
                backgroundImageText = value;
                backgroundImageEnabledText = param.getStringAttribute ("enabled", "true");
            }
            else if (name == "unit")
                unit = value;
            else if (name == "preunit")
                preunit = value;
        });

    buildPopover (element, source);
    applyStyle (style, source, false);
}

void StylableImageButtonComponent::applyStyle (const LayoutComponentStyle& described, SkinSource* source,
                                               bool repaintNow)
{
    widthFollowsText = described.width.isSet() && described.width.getUnit() == LayoutPosition::unitText;

    auto style = described;
    if (backgroundImageText.isNotEmpty() && backgroundImageEnabledText.toString() != "false")
        style.backgroundImage = backgroundImageText.toString();

    textPainter.applyStyle (style);
    backgroundPainter.applyStyle (style, source);
    buttonPainter.applyStyle (style, source);
    borderPainter.applyStyle (style);

    if (popover.callout != nullptr)
        popover.callout->applyStyle (popover.style, source, repaintNow);

    if (style.opacity.isSet())
        setAlpha (style.opacity.getValue());

    if (repaintNow)
        repaint();
}

void StylableImageButtonComponent::setText (const juce::String& newText)
{
    auto shown = toDisplayText (newText);
    if (newText.isEmpty() && baseText.isNotEmpty())
        shown = baseText;

    setButtonText (shown);
    textPainter.setText (shown, false);

    if (dynamicTooltip)
        setTooltip (textPainter.getText());

    if (widthFollowsText)
        if (auto* node = dynamic_cast<LayoutComponent*> (getParentComponent()))
            if (auto* manager = LayoutManager::getInstanceWithoutCreating())
                manager->updateLayoutOf (node, false, false, false, 0);

    repaint();
}

void StylableImageButtonComponent::setControlValue (const control::ControlAddress&,
                                                    const control::ControlValue& value)
{
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        postMessage (
            new WidgetMessage (kControlValueMessage, 0, std::make_unique<control::ControlValue> (value)));
        return;
    }

    // Every toggle change here is silent: a state coming back from the control centre never clicks.
    if (value.isLogic())
        setToggleState (value.getLogic(), juce::dontSendNotification);
    else if (value.isInteger() && controlValue != nullptr)
    {
        lastInteger = value.getInteger();
        setToggleState (controlValue->isInteger() && controlValue->getInteger() == lastInteger,
                        juce::dontSendNotification);
    }
    else if (value.isNormal() && controlValue != nullptr)
    {
        lastReal = value.getNormal();
        setToggleState (controlValue->isNormal() && controlValue->getNormal() == lastReal,
                        juce::dontSendNotification);
    }
    else if (value.isReal() && realControlValue != nullptr)
    {
        lastReal = value.getReal();
        setToggleState (realControlValue->getReal() == lastReal, juce::dontSendNotification);
    }
    else if (value.isTrigger())
        showDownBriefly();
    else if (value.isString() && stringControlValue != nullptr)
    {
        lastString = value.getString() != nullptr ? *value.getString() : juce::String();
        setToggleState (lastString == *stringControlValue->getString(), juce::dontSendNotification);
    }
    else if (value.isString() || value.isInteger())
    {
        const auto shown = value.isInteger()
                               ? juce::String (value.getInteger())
                               : (value.getString() != nullptr ? *value.getString() : juce::String());
        setText (shown);
        // Quietly: the node's listeners hear of texts the performer gives, not of states coming back.
        if (auto* node = dynamic_cast<LayoutComponent*> (getParentComponent()))
            node->setOwnText (textPainter.getText());
    }

    if (controlValue != nullptr && !value.isLogic())
        setToggleState (*controlValue == value, juce::dontSendNotification);
}

control::ControlValue StylableImageButtonComponent::getControlValue (const control::ControlAddress&) const
{
    if (controlValue != nullptr && (controlValue->isNormal() || controlValue->isInteger()))
        return *controlValue;
    if (stringControlValue != nullptr)
        return *stringControlValue;
    if (realControlValue != nullptr)
        return *realControlValue;
    return control::ControlValue (control::ControlValue::logicTag, getToggleState());
}

void StylableImageButtonComponent::applyTemplatedBackgroundImage()
{
    auto* source = getStyleSource();
    const auto changed = backgroundImageText.isNotEmpty() && backgroundImageEnabledText.toString() != "false"
                             ? backgroundPainter.loadImage (backgroundImageText.toString(), source)
                             : backgroundPainter.setImage ({});
    if (changed)
        repaint();
}

void StylableImageButtonComponent::applyControlValueText()
{
    const auto written = controlValueText.toString();
    if (written.contains ("{{") || written.contains ("}}"))
        return;

    controlValue = std::make_unique<control::ControlValue> (parseNumberValue (written));
    if (controlValue->isNormal())
        setControlValue ({}, control::ControlValue (control::ControlValue::normalTag, lastReal));
    else
        setControlValue ({}, control::ControlValue (control::ControlValue::integerTag, lastInteger));
}

bool StylableImageButtonComponent::setTemplateArguments (const juce::StringPairArray& arguments)
{
    auto changed = textPainter.setTemplateArguments (arguments);

    const auto imageBefore = backgroundImageText.toString();
    const auto enabledBefore = backgroundImageEnabledText.toString();
    backgroundImageText.setArguments (arguments);
    backgroundImageEnabledText.setArguments (arguments);
    changed = changed || backgroundImageText.toString() != imageBefore ||
              backgroundImageEnabledText.toString() != enabledBefore;
    if (backgroundImageText.hasTemplateKeys() || backgroundImageEnabledText.hasTemplateKeys())
        applyTemplatedBackgroundImage();

    if (stringControlValueText.hasTemplateKeys())
    {
        const auto before = stringControlValueText.toString();
        stringControlValueText.setArguments (arguments);
        changed = changed || stringControlValueText.toString() != before;
        stringControlValue = std::make_unique<control::ControlValue> (control::ControlValue::stringTag,
                                                                      stringControlValueText.toString());
        setControlValue ({}, control::ControlValue (control::ControlValue::stringTag, lastString));
    }

    if (controlValueText.hasTemplateKeys())
    {
        const auto before = controlValueText.toString();
        controlValueText.setArguments (arguments);
        changed = changed || controlValueText.toString() != before;
        applyControlValueText();
    }

    if (changed)
        repaint();
    return changed;
}

bool StylableImageButtonComponent::hasTemplateKeys() const
{
    return textPainter.hasTemplateKeys() || stringControlValueText.hasTemplateKeys() ||
           controlValueText.hasTemplateKeys() || backgroundImageText.hasTemplateKeys() ||
           backgroundImageEnabledText.hasTemplateKeys();
}

void StylableImageButtonComponent::getTemplateKeys (juce::StringArray& keys)
{
    keys.addArray (textPainter.getTemplateKeys());
    keys.addArray (stringControlValueText.getTemplateKeys());
    keys.addArray (controlValueText.getTemplateKeys());
    keys.addArray (backgroundImageText.getTemplateKeys());
    keys.addArray (backgroundImageEnabledText.getTemplateKeys());
}

juce::String StylableImageButtonComponent::invokeMethod (const juce::String& name, const juce::String&)
{
    if (name == "click")
        triggerClick();
    return {};
}

void StylableImageButtonComponent::setBackgroundColour (const juce::String& colourText)
{
    backgroundPainter.setColour (colourText);
    repaint();
}

void StylableImageButtonComponent::setBackgroundColourActive (const juce::String& colourText)
{
    backgroundPainter.setActiveColour (colourText);
    repaint();
}

void StylableImageButtonComponent::setBorderColour (const juce::String& colourText)
{
    borderPainter.setColour (colourText);
    repaint();
}

void StylableImageButtonComponent::setBorderColourOver (const juce::String& colourText)
{
    borderPainter.setOverColour (colourText);
    repaint();
}

void StylableImageButtonComponent::showDownBriefly()
{
    setState (juce::Button::buttonDown);
    juce::Timer::callAfterDelay (kFlashMs,
                                 [alive = juce::Component::SafePointer<StylableImageButtonComponent> (this)]
                                 {
                                     if (alive != nullptr && !alive->isMouseButtonDown())
                                         alive->setState (juce::Button::buttonNormal);
                                 });
}

void StylableImageButtonComponent::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const juce::Graphics::ScopedSaveState state (g);
    if (borderPainter.hasBorder())
        g.reduceClipRegion (borderPainter.getOutlinePath (true));

    if (!isEnabled())
        isMouseOver = isButtonDown = false;
    const auto active = isButtonDown || getToggleState();

    for (auto* painter : {static_cast<BackgroundPainter*> (&backgroundPainter),
                          static_cast<BackgroundPainter*> (&buttonPainter)})
    {
        if (painter->isActive() != active)
            painter->setActive (active);
        painter->setEnabled (isEnabled());
        painter->setMouseOver (isMouseOver);
        painter->paint (g);
    }

    if (textPainter.getText().isNotEmpty() && displayCurrentValue)
    {
        textPainter.setDisabled (!isEnabled());
        textPainter.setState (isMouseOver, active);
        textPainter.paint (g, displayText);
    }

    if (borderPainter.hasBorder())
    {
        borderPainter.setActive (active);
        borderPainter.setMouseOver (isMouseOver);
        borderPainter.paint (g);
    }
}

void StylableImageButtonComponent::buttonStateChanged()
{
    callWidgetListeners (*this, buttonListeners, [this] (Listener& l) { l.buttonStateChanged (this); });
}

void StylableImageButtonComponent::handleAsyncUpdate()
{
    callWidgetListeners (*this, buttonListeners, [this] (Listener& l) { l.buttonValueChanged (this); });
}

void StylableImageButtonComponent::handleMessage (const juce::Message& message)
{
    const auto* posted = dynamic_cast<const WidgetMessage*> (&message);
    if (posted == nullptr)
        repaint();
    else if (const auto* value = posted->getPayload<control::ControlValue>();
             posted->kind == kControlValueMessage && value != nullptr)
        setControlValue ({}, *value);
}

bool StylableImageButtonComponent::hitTest (int, int)
{
    return editable;
}

void StylableImageButtonComponent::enablementChanged()
{
    repaint();
}

void StylableImageButtonComponent::resized()
{
    textPainter.setSize (getWidth(), getHeight());
    borderPainter.setSize (getWidth(), getHeight());
    backgroundPainter.setSize (getWidth(), getHeight());
    buttonPainter.setSize (getWidth(), getHeight());
}

void StylableImageButtonComponent::tellPress (StylableImageButtonComponent& button)
{
    if (auto* node = button.findParentComponentOfClass<LayoutComponent>(); node != nullptr)
        if (button.actionManager != nullptr)
            button.actionManager->leftMouseDown (node);
}

void StylableImageButtonComponent::tellRelease (StylableImageButtonComponent& button)
{
    if (auto* node = button.findParentComponentOfClass<LayoutComponent>(); node != nullptr)
        if (button.actionManager != nullptr)
            button.actionManager->leftMouseUp (node);
}

void StylableImageButtonComponent::releaseGroupTarget (const juce::MouseEvent& event, bool tell)
{
    if (auto* left = groupTarget.getComponent())
    {
        groupTarget = nullptr;
        left->mouseUp (event);
        if (tell)
            tellRelease (*left);
    }
}

void StylableImageButtonComponent::press (const juce::MouseEvent& event)
{
    // A press the pointer brings along: the node heard no mouse-down of its own.
    const juce::Component::SafePointer<StylableImageButtonComponent> alive (this);
    pressed = true;
    juce::Button::mouseDown (event);
    if (alive != nullptr)
        tellPress (*this);
}

void StylableImageButtonComponent::mouseDown (const juce::MouseEvent& event)
{
    pressed = true;
    juce::Button::mouseDown (event);
}

void StylableImageButtonComponent::pressOverItself (const juce::MouseEvent& event)
{
    if (groupTarget != nullptr)
    {
        releaseGroupTarget (event, dragCanBroadcastMouseUpEvent);
        press (event);
        return;
    }

    if (!pressed)
        press (event);
    juce::Button::mouseDrag (event);
}

void StylableImageButtonComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (mouseGroup.isEmpty())
    {
        if (!pressed)
            press (event);
        juce::Button::mouseDrag (event);
        return;
    }

    if (getLocalBounds().contains (event.getPosition()))
    {
        pressOverItself (event);
        return;
    }

    // The component under the pointer, searched from the parent and up to maxDeepSearch - 1 further levels.
    auto* top = getParentComponent();
    for (int level = 1; level < maxDeepSearch && top != nullptr && top->getParentComponent() != nullptr;
         ++level)
        top = top->getParentComponent();
    auto* found =
        top != nullptr ? top->getComponentAt (event.getEventRelativeTo (top).getPosition()) : nullptr;

    if (found == this)
    {
        pressOverItself (event);
        return;
    }

    auto* other = dynamic_cast<StylableImageButtonComponent*> (found);
    if (other != nullptr && other->mouseGroup == mouseGroup)
    {
        if (!dragCanBroadcastMouseUpEvent)
            juce::Button::mouseUp (event);
        if (pressed && dragCanBroadcastMouseUpEvent)
            tellRelease (*this);
        pressed = false;

        if (other == groupTarget.getComponent())
        {
            other->mouseDrag (eventFor (event, *other));
            return;
        }

        releaseGroupTarget (event, dragCanBroadcastMouseUpEvent);
        groupTarget = other;
        other->mouseDown (eventFor (event, *other));
        tellPress (*other);
        return;
    }

    // Off the group: the member the press had moved to is left as well.
    releaseGroupTarget (event, dragCanBroadcastMouseUpEvent);

    pressed = false;
    juce::Button::mouseUp (event);
    if (dragCanBroadcastMouseUpEvent)
        tellRelease (*this);
}

void StylableImageButtonComponent::mouseUp (const juce::MouseEvent& event)
{
    releaseGroupTarget (event, true);

    // This button's own node hears the real release itself.
    pressed = false;
    juce::Button::mouseUp (event);
}

class StylableImageButtonComponent::PopoverWatcher final : public juce::ComponentMovementWatcher
{
public:
    explicit PopoverWatcher (StylableImageButtonComponent& watched)
        : juce::ComponentMovementWatcher (&watched), button (watched)
    {
    }

    void componentMovedOrResized (bool, bool) override {}
    void componentPeerChanged() override { button.dismissPopoverWhenHidden(); }
    void componentVisibilityChanged() override { button.dismissPopoverWhenHidden(); }

private:
    StylableImageButtonComponent& button;
};

void StylableImageButtonComponent::buildPopover (const juce::XmlElement* element, SkinSource* source)
{
    if (element == nullptr)
        return;

    for (auto* child : element->getChildWithTagNameIterator ("popover"))
        if (child->getBoolAttribute ("autoCreate", true) && child->getNumChildElements() > 0)
            if (auto built = CalloutContent::build (*child, source); built.content != nullptr)
                popover = std::move (built);

    if (popover.callout != nullptr && popoverWatcher == nullptr)
        popoverWatcher = std::make_unique<PopoverWatcher> (*this);
}

void StylableImageButtonComponent::buttonStateChanged (juce::Button*)
{
    if (getState() != buttonDown || !editable || popover.callout == nullptr ||
        !juce::ModifierKeys::getCurrentModifiersRealtime().isLeftButtonDown())
        return;

    popover.callout->launch (this, nullptr, true);
    enablementChanged();
}

void StylableImageButtonComponent::dismissPopoverWhenHidden()
{
    if (popover.callout == nullptr || isShowing() || popover.content == nullptr ||
        !popover.content->isShowing())
        return;

    if (popover.callout->isCurrentlyModal (false))
        popover.callout->exitModalState (0);
    else
        popover.callout->close();
}

} // namespace maquillage
