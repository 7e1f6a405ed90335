/*
 * Runs a skin button that can also be a selector with a popup menu, a member of a drag group or
 * the opener of a popover. initialise reads parameters and options in document order, then builds
 * the popover and applies the style. A choice from the menu, a script, a control or a data source
 * ends in setSelectedId, which updates the text and, unless asked to be quiet, informs the bound
 * source and the action manager and queues the other listeners. Menu choices and control values
 * from other threads are posted as messages and handled later on the message thread.
 */
#include "skin/widgets/StylableImageButtonComponent.h"

#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/StylableCalloutBox.h"

#include "datasources/DataSource.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinSource.h"
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/GuiActionManager.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/OptionMenuRows.h"
#include "skin/widgets/WidgetMessage.h"
#include "skin/widgets/WidgetParameters.h"

namespace maquillage
{

namespace
{
    // How long a trigger shows the button down.
    constexpr int kFlashMs = 100;

    // The message kinds: a control value sent from another thread, a repaint, a menu's choice to select
    // and the repaint after it.
    constexpr int kControlValueMessage = 0;
    // Unlike the block, where kind 0 repaints, kind 0 here carries a control value, so the numbers
    // of the two classes must not be mixed.
    constexpr int kRepaintMessage = 1;
    constexpr int kSelectMessage = 2;
    constexpr int kEnablementMessage = 3;

    using OptionList = std::vector<std::unique_ptr<StylableImageButtonComponent::Option>>;

    /** Inserts before the option at the index; a negative index or one past the end appends. */
    void insertOption (OptionList& list, int index,
                       std::unique_ptr<StylableImageButtonComponent::Option> option)
    {
        // The element and data source paths pass -1, so their rows keep the order in which they
        // arrive. An index equal to the size appends as well.
        if (index < 0 || index >= static_cast<int> (list.size()))
            list.push_back (std::move (option));
        else
            list.insert (list.begin() + index, std::move (option));
    }

    /** The first top-level option of the id. */
    StylableImageButtonComponent::Option* firstTopLevel (const OptionList& list, int id)
    {
        // Children are not searched, so menus nest one level deep: an option that names a child as
        // its parent finds nothing here.
        for (const auto& option : list)
            if (option->id == id)
                return option.get();
        return nullptr;
    }

    /** The event re-expressed for another button of the group: it is the event's component and originator,
        with one click. */
    juce::MouseEvent eventFor (const juce::MouseEvent& event, juce::Component& target)
    {
        // The position moves into the target's own coordinates: x = 110 in a button at 0 becomes x
        // = 10 in a neighbour that starts at 100.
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
    // Clicks are sent on the press and not on the release, so listeners may already run inside the
    // base class's mouseDown.
    setTriggeredOnMouseDown (true);
    textPainter.setOwner (this);
}

StylableImageButtonComponent::~StylableImageButtonComponent()
{
    // The watcher calls back into this button when visibility changes, so it goes before the
    // popover and before the rest of the button is taken down.
    popoverWatcher.reset();
    popover = {};
    juce::Button::removeListener (this);
    // A recent selection may still have an update waiting, which must not arrive once the button
    // is gone.
    cancelPendingUpdate();
}

// The point decides the kind, and setControlValue compares within a kind: "3" is the integer 3,
// while "0.5" and "1.0" are normal values. Text that is no number gives 0.
control::ControlValue StylableImageButtonComponent::parseNumberValue (const juce::String& number)
{
    if (number.containsChar ('.'))
        return control::ControlValue (control::ControlValue::normalTag, number.getDoubleValue());
    return control::ControlValue (control::ControlValue::integerTag, number.getIntValue());
}

juce::String StylableImageButtonComponent::toDisplayText (const juce::String& given) const
{
    auto shown = preunit + given + unit;
    // The capital is applied to the finished text, so it can fall on the preunit. With no preunit
    // and unit " osc", "saw" becomes "Saw osc"; with preunit "- " nothing changes, as "-" is no
    // lower-case letter.
    if (firstCharacterIsUpperCase && shown.isNotEmpty() && juce::CharacterFunctions::isLowerCase (shown[0]))
        shown = shown.substring (0, 1).toUpperCase() + shown.substring (1);
    return shown;
}

void StylableImageButtonComponent::initialise (const LayoutComponentStyle& style,
                                               const juce::String& givenText, SkinSource* source,
                                               GuiActionManager* actions, const juce::XmlElement* element)
{
    // Must come before the options are read, because addOption loads their icons through
    // getStyleSource.
    setStyleSource (source);

    actionManager = actions;
    if (actions != nullptr)
    {
        // The manager is registered twice: with JUCE's button for clicks and states, and with this
        // class for selections. The cast picks the right addListener overload.
        juce::Button::addListener (actions);
        addListener (static_cast<Listener*> (actions));
    }

    // The button listens to itself: buttonStateChanged (juce::Button*) is what opens the menu or
    // popover on a press.
    juce::Button::addListener (this);
    // Shown with what the parameters read below add to texts from now on.
    baseText = toDisplayText (givenText);
    setButtonText (baseText);
    textPainter.setText (baseText, false);

    // Drops the rows of an earlier call together with separators still waiting for a following
    // option.
    options.clear();
    separatorPending = false;
    parentSeparatorPending.clear();

    const auto readParameter = [this] (const juce::String& name, const juce::XmlElement& param)
    {
        // Both readings are made for each parameter, and the branch for the name uses the one that
        // fits.
        const auto value = param.getStringAttribute ("value");
        const auto flag = param.getBoolAttribute ("value");
        if (name == "displayCurrentValue")
            displayCurrentValue = flag;
        else if (name == "controlValue")
        {
            // While the text holds a placeholder there is no value yet: controlValue stays null
            // until applyControlValueText builds it, and other code tests for that null.
            controlValueText = value;
            controlValue = hasTemplateDelimiters (value)
                               ? nullptr
                               : std::make_unique<control::ControlValue> (parseNumberValue (value));
        }
        else if (name == "stringControlValue")
        {
            // Made at once even with placeholders in it, unlike controlValue; setTemplateArguments
            // rebuilds it when they are filled.
            stringControlValueText = value;
            stringControlValue = std::make_unique<control::ControlValue> (control::ControlValue::stringTag,
                                                                          stringControlValueText.toString());
        }
        else if (name == "realControlValue")
        {
            // Its text is kept as the value's: arguments complete it into a value.
            controlValueText = value;
            // With a placeholder realControlValue stays null. Once filled, the text becomes
            // controlValue instead, so "0.5" ends up there as a normal value.
            if (!hasTemplateDelimiters (value))
                realControlValue = std::make_unique<control::ControlValue> (control::ControlValue::realTag,
                                                                            value.getDoubleValue());
        }
        else if (name == "controlValueDelta")
            controlValueDelta = std::make_unique<control::ControlValue> (control::ControlValue::integerTag,
                                                                         value.getIntValue());
        else if (name == "realControlValueDelta")
            realControlValueDelta = std::make_unique<control::ControlValue> (control::ControlValue::realTag,
                                                                             value.getDoubleValue());
        else if (name == "normalControlValueDelta")
            // Kept as a plain number: a normal value would clamp a negative step to 0.
            normalControlValueDelta = std::make_unique<control::ControlValue> (control::ControlValue::realTag,
                                                                               value.getDoubleValue());
        else if (name == "selectable")
            selectable = flag;
        else if (name == "editable")
        {
            // hitTest is overridden to answer with editable, so that flag, not the first argument
            // below, decides whether the button takes the mouse.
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
            // A button with a start state toggles on clicks even without the "toggleable"
            // parameter.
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
            // Without "initialDelay" the first repeat comes after the same time as the later ones:
            // a value of 50 repeats after 50 ms and then about every 50 ms. JUCE shortens the
            // interval towards "minValue" while the button stays held.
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
            // An empty group name turns off sliding between buttons, and mouseDrag then takes its
            // short path.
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
        else if (name == "hideComboIfUnnecessary")
            hideComboIfUnnecessary = flag;
    };

    // In document order: an option selected by its element counts the parameters read before it.
    if (element != nullptr)
        for (auto* child : element->getChildIterator())
        {
            if (child->hasTagName ("option"))
                addOptionElement (*child);
            else if (child->hasTagName ("param") && child->hasAttribute ("name") &&
                     child->hasAttribute ("value"))
                readParameter (child->getStringAttribute ("name"), *child);
        }

    // Has to come before applyStyle, which also styles the callout built here.
    buildPopover (element, source);
    applyStyle (style, source, false);
}

void StylableImageButtonComponent::applyStyle (const LayoutComponentStyle& described, SkinSource* source,
                                               bool repaintNow)
{
    // Kept for setText, which asks for a new layout when the width follows the text.
    widthFollowsText = described.width.isSet() && described.width.getUnit() == LayoutPosition::unitText;

    // The described style is read-only, so the picture given by the parameter is put into a copy.
    auto style = described;
    if (backgroundImageText.isNotEmpty() && backgroundImageEnabledText.toString() != "false")
        style.backgroundImage = backgroundImageText.toString();

    textPainter.applyStyle (style);
    backgroundPainter.applyStyle (style, source);
    buttonPainter.applyStyle (style, source);
    borderPainter.applyStyle (style);

    // The callout has a style of its own, taken from the popover; the button's style is not handed
    // on to it.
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
    // An empty text brings back baseText as initialise stored it, without adding units again. When
    // there is no baseText either, only preunit and unit are shown.
    if (newText.isEmpty() && baseText.isNotEmpty())
        shown = baseText;

    setButtonText (shown);
    textPainter.setText (shown, false);

    if (dynamicTooltip)
        setTooltip (textPainter.getText());

    // Unlike the block, the layout is asked for at each new text, without comparing widths first.
    if (widthFollowsText)
        if (auto* node = dynamic_cast<LayoutComponent*> (getParentComponent()))
            if (auto* manager = LayoutManager::getInstanceWithoutCreating())
                manager->updateLayoutOf (node, false, false, false, 0);

    repaint();
}

// The kind of the value and what the button was given pick one branch, and their order matters. An
// integer with two or more options selects one: with controlOffset 1, the value 3 selects id 4.
// With fewer options it is compared with controlValue, and without that it is shown as text.
void StylableImageButtonComponent::setControlValue (const control::ControlAddress&,
                                                    const control::ControlValue& value)
{
    if (!juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // A copy travels in the message and handleMessage calls this method again on the message
        // thread. The address is left out, as it is not used here.
        postMessage (
            new WidgetMessage (kControlValueMessage, 0, std::make_unique<control::ControlValue> (value)));
        return;
    }

    // Every toggle change here is silent: a state coming back from the control centre never clicks.
    if (value.isLogic())
    {
        // With options of its own the button treats a logic value as a two-row list: false selects
        // id 1 and true id 2. With a bound source, the source decides the selection.
        setToggleState (value.getLogic(), juce::dontSendNotification);
        if (!options.empty() && getDataSource() == nullptr)
            setSelectedId (value.getLogic() ? 2 : 1, true);
    }
    else if (value.isInteger() && options.size() >= 2)
        setSelectedId (controlOffset + value.getInteger(), true);
    else if (value.isInteger() && controlValue != nullptr)
    {
        // Remembered so that applyControlValueText can repeat the comparison when template
        // arguments change controlValue later.
        lastInteger = value.getInteger();
        setToggleState (controlValue->isInteger() && controlValue->getInteger() == lastInteger,
                        juce::dontSendNotification);
    }
    else if (value.isNormal() && controlValue != nullptr)
    {
        // The comparison is exact, so the button lights up only when the control sends precisely
        // its value.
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
        // Kept for setTemplateArguments, which compares it again with the newly filled text. A
        // null string counts as empty.
        lastString = value.getString() != nullptr ? *value.getString() : juce::String();
        setToggleState (lastString == *stringControlValue->getString(), juce::dontSendNotification);
    }
    else if (value.isString() || value.isInteger())
    {
        const auto shown = value.isInteger()
                               ? juce::String (value.getInteger())
                               : (value.getString() != nullptr ? *value.getString() : juce::String());
        // A text that matches an option selects it quietly; any other text is simply shown.
        setSelectedText (shown, true);
        // Quietly: the node's listeners hear of texts the performer gives, not of states coming back.
        if (auto* node = dynamic_cast<LayoutComponent*> (getParentComponent()))
            node->setOwnText (textPainter.getText());
    }

    // Has the last word over the toggle states set above whenever controlValue exists, since it
    // compares the whole values. A logic value is left out because it is itself the toggle state.
    if (controlValue != nullptr && !value.isLogic())
        setToggleState (*controlValue == value, juce::dontSendNotification);
}

control::ControlValue StylableImageButtonComponent::getControlValue (const control::ControlAddress&) const
{
    // A fixed value wins over the selection, so a button that stands for one value reports it
    // whether or not it is on.
    if (controlValue != nullptr && (controlValue->isNormal() || controlValue->isInteger()))
        return *controlValue;
    if (!selectedIds.isEmpty())
    {
        // Ids count from 1 and the reported value from 0: id 3 gives 2, or 3 with a
        // selectionOffset of 1. A selected id without an option counts as 0 and gives -1 plus the
        // offset.
        const auto ids = getSelectedIds();
        return control::ControlValue (control::ControlValue::integerTag,
                                      (ids.isEmpty() ? 0 : ids[0]) - 1 + selectionOffset);
    }
    if (stringControlValue != nullptr)
        return *stringControlValue;
    if (realControlValue != nullptr)
        return *realControlValue;
    // Reached when there is neither a selection nor a value from the parameters: a plain button
    // reports its toggle state.
    return control::ControlValue (control::ControlValue::logicTag, getToggleState());
}

void StylableImageButtonComponent::applyTemplatedBackgroundImage()
{
    auto* source = getStyleSource();
    // A condition that has become "false" removes the picture by setting an empty one, whereas the
    // block leaves its picture in place.
    const auto changed = backgroundImageText.isNotEmpty() && backgroundImageEnabledText.toString() != "false"
                             ? backgroundPainter.loadImage (backgroundImageText.toString(), source)
                             : backgroundPainter.setImage ({});
    if (changed)
        repaint();
}

void StylableImageButtonComponent::applyControlValueText()
{
    // Arguments may arrive in several rounds. While one placeholder is unfilled, as in
    // "{{a}}.{{b}}" with only a known, the value is not built.
    const auto written = controlValueText.toString();
    if (written.contains ("{{") || written.contains ("}}"))
        return;

    // The last value heard is played back in the kind of the new one, so the toggle state is right
    // without waiting for the control to send again.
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
    // The comparisons change nothing, so the || may skip them; the calls that fill in the
    // arguments stand on lines of their own and always run.
    changed = changed || backgroundImageText.toString() != imageBefore ||
              backgroundImageEnabledText.toString() != enabledBefore;
    if (backgroundImageText.hasTemplateKeys() || backgroundImageEnabledText.hasTemplateKeys())
        applyTemplatedBackgroundImage();

    if (stringControlValueText.hasTemplateKeys())
    {
        const auto before = stringControlValueText.toString();
        stringControlValueText.setArguments (arguments);
        changed = changed || stringControlValueText.toString() != before;
        // The new value must be in place before lastString is played back, because the toggle
        // state comes from comparing the two.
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

    for (auto& option : options)
    {
        const auto scriptBefore = option->onSelected.toString();
        const auto conditionBefore = option->enabled.toString();
        // A condition can turn from a placeholder into "true" here. isEnabled reads it afresh at
        // each call, so nothing else has to be updated.
        option->onSelected.setArguments (arguments);
        option->enabled.setArguments (arguments);
        changed = changed || option->onSelected.toString() != scriptBefore ||
                  option->enabled.toString() != conditionBefore;
    }

    if (changed)
        repaint();
    return changed;
}

bool StylableImageButtonComponent::hasTemplateKeys() const
{
    if (textPainter.hasTemplateKeys() || stringControlValueText.hasTemplateKeys() ||
        controlValueText.hasTemplateKeys() || backgroundImageText.hasTemplateKeys() ||
        backgroundImageEnabledText.hasTemplateKeys())
        return true;
    return std::any_of (options.begin(), options.end(),
                        [] (const auto& option) {
                            return option->onSelected.hasTemplateKeys() || option->enabled.hasTemplateKeys();
                        });
}

void StylableImageButtonComponent::getTemplateKeys (juce::StringArray& keys)
{
    keys.addArray (textPainter.getTemplateKeys());
    keys.addArray (stringControlValueText.getTemplateKeys());
    keys.addArray (controlValueText.getTemplateKeys());
    for (auto option = options.rbegin(); option != options.rend(); ++option)
    {
        keys.addArray ((*option)->onSelected.getTemplateKeys());
        keys.addArray ((*option)->enabled.getTemplateKeys());
    }
    keys.addArray (backgroundImageText.getTemplateKeys());
    keys.addArray (backgroundImageEnabledText.getTemplateKeys());
}

juce::String StylableImageButtonComponent::invokeMethod (const juce::String& name,
                                                         const juce::String& argument)
{
    // triggerClick posts the click, so the script goes on before the button's listeners hear of
    // it. For the two selection calls, an argument that is no number reads as 0 and selects
    // nothing.
    if (name == "click")
        triggerClick();
    else if (name == "setSelectedId")
        setSelectedId (argument.getIntValue(), false);
    else if (name == "setSelectedIdWithoutChangeMessage")
        setSelectedId (argument.getIntValue(), true);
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
    flashEnd.onEnd = [this]
    {
        // A button that the user is holding at this moment stays down; its own release brings it
        // up.
        if (!isMouseButtonDown())
            setState (juce::Button::buttonNormal);
    };
    // Another trigger starts the wait again: triggers at 0 and 60 ms keep the button down until
    // 160 ms.
    flashEnd.startTimer (kFlashMs);
}

void StylableImageButtonComponent::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const juce::Graphics::ScopedSaveState state (g);
    // Clips before the fill is drawn, so that it does not show outside a rounded border; the saved
    // state lifts the clip afterwards.
    if (borderPainter.hasBorder())
        g.reduceClipRegion (borderPainter.getOutlinePath (true));

    // A disabled button shows neither the hover nor the pressed look, but a toggle state that is
    // on still gives the active look.
    if (!isEnabled())
        isMouseOver = isButtonDown = false;
    const auto active = isButtonDown || getToggleState();

    // The background goes first and the button picture over it; both get the same states through
    // their common base.
    for (auto* painter : {static_cast<BackgroundPainter*> (&backgroundPainter),
                          static_cast<BackgroundPainter*> (&buttonPainter)})
    {
        if (painter->isActive() != active)
            painter->setActive (active);
        painter->setEnabled (isEnabled());
        painter->setMouseOver (isMouseOver);
        painter->paint (g);
    }

    // displayCurrentValue leaves out the whole text painter, while displayText is handed to it as
    // a flag when it does paint.
    if (textPainter.getText().isNotEmpty() && displayCurrentValue)
    {
        // The text also looks disabled while the selected id matches no option, although the
        // button can still be pressed.
        textPainter.setDisabled (!isEnabled() || nothingSelected);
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

// JUCE calls this on a change of state, and it informs this class's own listeners. The overload
// taking a juce::Button is the button hearing itself and opens the menu.
void StylableImageButtonComponent::buttonStateChanged()
{
    callWidgetListeners (*this, buttonListeners, [this] (Listener& l) { l.buttonStateChanged (this); });
}

// Several selections made before this runs are joined into one call, so listeners have to read the
// current selection and not count calls.
void StylableImageButtonComponent::handleAsyncUpdate()
{
    // With a bound source the action manager was told at once, when the selection was made.
    const auto* told = getDataSource() != nullptr ? static_cast<Listener*> (actionManager) : nullptr;
    callWidgetListeners (*this, buttonListeners,
                         [this, told] (Listener& l)
                         {
                             if (&l != told)
                                 l.buttonValueChanged (this);
                         });
}

void StylableImageButtonComponent::handleMessage (const juce::Message& message)
{
    // A message of another class is taken as a repaint. A control value arrives here on the
    // message thread, so setControlValue now handles it directly instead of posting it again.
    const auto* posted = dynamic_cast<const WidgetMessage*> (&message);
    if (posted == nullptr || posted->kind == kRepaintMessage)
        repaint();
    else if (const auto* value = posted->getPayload<control::ControlValue>();
             posted->kind == kControlValueMessage && value != nullptr)
        setControlValue ({}, *value);
    else if (posted->kind == kSelectMessage)
        setSelectedId (static_cast<int> (posted->integer), false);
    else if (posted->kind == kEnablementMessage)
        enablementChanged();
}

bool StylableImageButtonComponent::hitTest (int, int)
{
    // When the button is not editable, clicks go to what lies behind it, and a drag across its
    // mouse group passes it over, because getComponentAt asks hitTest too.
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

// JUCE sends mouse events to the component first pressed, so the node of a button reached by
// dragging hears nothing unless it is told here. The button is a parameter because the call is
// also made for other members of the group.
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
        // Cleared before the member is released, so that code run by the release cannot find it
        // here and release it again. A member deleted in the meantime reads as null and is
        // skipped.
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
    // Set before the base call, which may send the click at once and let a listener delete the
    // button.
    pressed = true;
    juce::Button::mouseDown (event);
    if (alive != nullptr)
        tellPress (*this);
}

void StylableImageButtonComponent::mouseDown (const juce::MouseEvent& event)
{
    // For a real press the node gets its own mouse-down, so tellPress would report it twice.
    pressed = true;
    juce::Button::mouseDown (event);
}

void StylableImageButtonComponent::pressOverItself (const juce::MouseEvent& event)
{
    // The pointer has come back from another member: that one is let go first and this button is
    // then pressed anew, so the two are not held together.
    if (groupTarget != nullptr)
    {
        releaseGroupTarget (event, dragCanBroadcastMouseUpEvent);
        press (event);
        return;
    }

    // The pointer had left the group and returned, which cleared the flag.
    if (!pressed)
        press (event);
    juce::Button::mouseDrag (event);
}

// All drag events of a press arrive at the button where it began, so this button finds the member
// under the pointer and steers it by calling its mouse methods directly.
void StylableImageButtonComponent::mouseDrag (const juce::MouseEvent& event)
{
    if (mouseGroup.isEmpty())
    {
        // A drag can arrive without a press of this button, and the press is then made up for
        // here.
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
    // Values of 0 and 1 search from the parent alone; 3 climbs two more levels, to the parent's
    // grandparent. The climb ends early at a component without a parent.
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
    // Membership is nothing but an equal group name, so buttons need no common parent as long as
    // the search reaches them.
    if (other != nullptr && other->mouseGroup == mouseGroup)
    {
        // The flag picks who hears that the pointer has left. When it is true the node is told,
        // once, as pressed is cleared below; when it is false only the JUCE button goes up.
        if (!dragCanBroadcastMouseUpEvent)
            juce::Button::mouseUp (event);
        if (pressed && dragCanBroadcastMouseUpEvent)
            tellRelease (*this);
        pressed = false;

        // The pointer is still over the same member, which gets a plain drag and no second press.
        if (other == groupTarget.getComponent())
        {
            other->mouseDrag (eventFor (event, *other));
            return;
        }

        // The old member is released before the new one is pressed, so a slide from A over B to C
        // reports B's release before C's press.
        releaseGroupTarget (event, dragCanBroadcastMouseUpEvent);
        groupTarget = other;
        other->mouseDown (eventFor (event, *other));
        tellPress (*other);
        return;
    }

    // Off the group: the member the press had moved to is left as well.
    releaseGroupTarget (event, dragCanBroadcastMouseUpEvent);

    // Marks the press as ended, so that coming back over the button presses it again.
    pressed = false;
    juce::Button::mouseUp (event);
    if (dragCanBroadcastMouseUpEvent)
        tellRelease (*this);
}

void StylableImageButtonComponent::mouseUp (const juce::MouseEvent& event)
{
    // The real release arrives at the button where the press began, so it is passed on to the
    // member held now. Its node is told whatever the drag flag says, because it was also told of
    // the press.
    releaseGroupTarget (event, true);

    // This button's own node hears the real release itself.
    pressed = false;
    juce::Button::mouseUp (event);
}

// Follows the button and its parents and closes the popover when one of them is hidden or changes
// its native window. Moves and new sizes do not matter to it. It holds a plain reference to the
// button, which owns it and destroys it first.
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

    // Popovers without child elements or with autoCreate off are passed over. Of several that can
    // be built the last one is kept, and a failed build leaves the earlier one in place.
    for (auto* child : element->getChildWithTagNameIterator ("popover"))
        if (child->getBoolAttribute ("autoCreate", true) && child->getNumChildElements() > 0)
            if (auto built = CalloutContent::build (*child, source); built.content != nullptr)
                popover = std::move (built);

    if (popover.callout != nullptr && popoverWatcher == nullptr)
        popoverWatcher = std::make_unique<PopoverWatcher> (*this);
}

void StylableImageButtonComponent::buttonStateChanged (juce::Button*)
{
    // Releases and hover changes arrive here as well; only the change to down opens anything.
    if (getState() != buttonDown || !editable)
        return;

    // Separators have no text and are not counted, but section headers are.
    const auto named = std::count_if (options.begin(), options.end(),
                                      [] (const auto& option) { return option->text.isNotEmpty(); });
    const juce::Component::SafePointer<StylableImageButtonComponent> alive (this);
    if (selectable && named == 2 && hideComboIfUnnecessary)
    {
        // Steps between two options without showing a menu, which relies on their ids being 1 and
        // 2: nothing selected gives 1, 1 gives 2 and 2 gives 1.
        const auto first = selectedIds.isEmpty() ? 0 : selectedIds.getFirst();
        setSelectedId (first == 0 || first == 1 ? first + 1 : 1, false);
    }
    else
        showPopup();

    // The selection may have run a script that deleted the button. The popover also needs the left
    // mouse button to be really held, so a down state set by code does not open it.
    if (alive == nullptr || popover.callout == nullptr ||
        !juce::ModifierKeys::getCurrentModifiersRealtime().isLeftButtonDown())
        return;

    popover.callout->launch (this, nullptr, true);
    enablementChanged();
}

void StylableImageButtonComponent::dismissPopoverWhenHidden()
{
    // Visibility messages arrive in many situations; something is done only when the popover is
    // still on screen while its button is not.
    if (popover.callout == nullptr || isShowing() || popover.content == nullptr ||
        !popover.content->isShowing())
        return;

    // A modal callout has to end its modal state so that its callbacks run. The false argument
    // also finds it when another modal component lies in front.
    if (popover.callout->isCurrentlyModal (false))
        popover.callout->exitModalState (0);
    else
        popover.callout->close();
}

//==================================================================================================
// Options.

bool StylableImageButtonComponent::Option::isEnabled() const
{
    // Any text other than "true" or "1" disables the option, and so does a placeholder that is not
    // filled yet.
    const auto condition = enabled.toString();
    if (condition == "true" || condition == "1")
        return true;
    if (!enabledOnKeyboardModifier)
        return false;
    // The keys are read at the moment of asking: once when showPopup builds the row and again when
    // setSelectedId takes the choice.
    const auto keys = juce::ModifierKeys::getCurrentModifiersRealtime();
    return keys.isShiftDown() || keys.isCtrlDown() || keys.isAltDown() || keys.isCommandDown();
}

StylableImageButtonComponent::Option* StylableImageButtonComponent::findOption (int id) const
{
    // Id 0 stands for no selection, so it never finds an option.
    if (id == 0)
        return nullptr;

    // Searched from the last option to the first, with each option before its children, so the one
    // added later wins when ids repeat. firstTopLevel searches the other way.
    for (auto option = options.rbegin(); option != options.rend(); ++option)
    {
        if ((*option)->id == id)
            return option->get();
        for (auto child = (*option)->children.rbegin(); child != (*option)->children.rend(); ++child)
            if ((*child)->id == id)
                return child->get();
    }
    return nullptr;
}

void StylableImageButtonComponent::addOptionElement (const juce::XmlElement& element)
{
    if (!isEnabledByFeatureAttributes (element))
        return;

    juce::String written;
    if (auto* first = element.getFirstChildElement(); first != nullptr && first->isTextElement())
        written = first->getText();
    // Missing attributes read as 0: parentId 0 means the top level, and id 0 makes addOption treat
    // the row as a section header.
    const auto id = element.getIntAttribute ("id");
    const auto parentId = element.getIntAttribute ("parentId");

    if (written == "---")
    {
        // A separator is only noted here and inserted with the next option, so the menu neither
        // begins nor ends with one and repeated ones merge. "A", "---", "---", "B" shows one line
        // between A and B.
        if (parentId == 0)
            separatorPending = separatorPending || !options.empty();
        else if (auto* parent = firstTopLevel (options, parentId);
                 parent != nullptr && !parent->children.empty())
            parentSeparatorPending[parentId] = true;
        return;
    }

    // The marker is cut off: ">>>Filters" gives the heading "Filters".
    if (written.startsWith (">>>"))
    {
        addSectionHeader (written.fromFirstOccurrenceOf (">>>", false, true));
        return;
    }

    addOption (written, id, parentId, -1, -1, element.getStringAttribute ("imageUri"),
               element.getStringAttribute ("selectedImageUri"), element.getStringAttribute ("onSelected"),
               element.getStringAttribute ("enabled", "true"),
               element.getBoolAttribute ("enabledOnKeyboardModifier"));
    if (element.getBoolAttribute ("selected"))
        setSelectedId (id, false);
}

void StylableImageButtonComponent::addSectionHeader (const juce::String& title)
{
    auto header = std::make_unique<Option>();
    header->text = title;
    header->sectionHeader = true;
    options.push_back (std::move (header));
}

void StylableImageButtonComponent::addOption (const juce::String& optionText, int id, int parentId,
                                              int insertIndex, int deletableIndex,
                                              const juce::String& imageUri,
                                              const juce::String& selectedImageUri,
                                              const juce::String& onSelectedScript,
                                              const juce::String& enabledText, bool enabledOnKeyboardModifier)
{
    if (separatorPending)
    {
        separatorPending = false;
        // An option left without text is the separator; showPopup recognises it by the empty text.
        auto separator = std::make_unique<Option>();
        separator->deletableIndex = deletableIndex;
        insertOption (options, insertIndex, std::move (separator));
    }

    auto option = std::make_unique<Option>();
    option->text = optionText;
    option->id = id;
    // A popup menu returns 0 when it is dismissed, so a row with id 0 could not be told apart as a
    // choice and becomes a heading.
    option->sectionHeader = id == 0;
    option->parentId = parentId;
    option->deletableIndex = deletableIndex;
    option->enabled = enabledText;
    option->enabledOnKeyboardModifier = enabledOnKeyboardModifier;
    option->onSelected = onSelectedScript;

    // A picture is named by its icon in the catalogue, a vector icon by its file path.
    const auto* catalog = LookAndFeelCatalog::getInstanceWithoutCreating();
    // Without a catalogue the path is empty, and the option simply gets no picture.
    const auto iconPath = [catalog] (const juce::String& uri)
    { return uri.isNotEmpty() && catalog != nullptr ? catalog->getIconPath (uri) : juce::String(); };
    const auto imagePath = iconPath (imageUri), selectedPath = iconPath (selectedImageUri);
    const auto isVector = [] (const juce::String& path) { return path.containsIgnoreCase (".svg"); };
    if (auto* source = getStyleSource())
    {
        if (imagePath.isNotEmpty() && !isVector (imagePath))
            option->image = source->readImage (imagePath);
        // Without a selected picture of its own the option shows its normal one in both states.
        // The same holds for the drawables below, which are shared pointers because both may then
        // be one object.
        option->selectedImage = selectedPath.isEmpty() || isVector (selectedPath)
                                    ? option->image
                                    : source->readImage (selectedPath);
        if (isVector (imageUri))
            option->drawable = std::shared_ptr<juce::Drawable> (source->readDrawable (imageUri));
        option->selectedDrawable = isVector (selectedPath)
                                       ? std::shared_ptr<juce::Drawable> (source->readDrawable (selectedPath))
                                       : option->drawable;
    }

    if (parentId == 0)
    {
        insertOption (options, insertIndex, std::move (option));
        return;
    }

    // The parent has to be added before its children; a child whose parent is not there yet is
    // dropped.
    auto* parent = firstTopLevel (options, parentId);
    if (parent == nullptr)
        return;

    if (auto pending = parentSeparatorPending.find (parentId);
        pending != parentSeparatorPending.end() && pending->second)
    {
        pending->second = false;
        insertOption (parent->children, insertIndex, std::make_unique<Option>());
    }
    insertOption (parent->children, insertIndex, std::move (option));
}

void StylableImageButtonComponent::setSelectedId (int id, bool dontSendChangeMessage)
{
    // A disabled option leaves the selection as it was. An id without an option goes on: it clears
    // the shown choice and brings back the base text.
    auto* option = findOption (id);
    if (option != nullptr && !option->isEnabled())
        return;

    nothingSelected = option == nullptr;
    currentText = toDisplayText (option != nullptr ? option->text : baseText);

    auto* bound = getDataSource();
    // With multiple selection the ids pile up, so selectionChanged empties the list before it adds
    // the current ones.
    const auto multiple = bound != nullptr && bound->isMultipleSelection();
    if (!multiple)
        selectedIds.clear();
    selectedIds.add (id);

    // Choosing the shown option again ends here without telling anyone. When the button is not
    // selectable, its rows are commands and the same one may run again.
    if (currentText == textPainter.getText() && selectable && !multiple)
        return;

    textPainter.setText (currentText, false);
    setButtonText (currentText);
    if (option != nullptr)
    {
        if (option->selectedImage.isValid())
            textPainter.setIcon (option->selectedImage);
        if (option->selectedDrawable != nullptr)
            textPainter.setIconDrawable (option->selectedDrawable.get());
    }

    if (!dontSendChangeMessage)
    {
        // Copied before anyone is told, because selecting in the source may rebuild the options
        // and destroy this one.
        const auto script = option != nullptr ? option->onSelected.toString() : juce::String();
        const juce::Component::SafePointer<StylableImageButtonComponent> alive (this);
        triggerAsyncUpdate();
        if (bound != nullptr)
        {
            // Ids are source indices plus 1, so id 3 selects item 2; id 0 is raised to item 0.
            bound->select (juce::jmax (id - 1, 0), true, true);
            // Comes back to setSelectedId with the quiet flag, so it ends there and does not loop.
            selectionChanged (bound);
            // The manager hears of it at once and before the script runs; handleAsyncUpdate leaves
            // it out later so that it is not told twice.
            if (actionManager != nullptr)
                actionManager->buttonValueChanged (this);
        }
        if (alive == nullptr)
            return;
        if (script.isNotEmpty() && actionManager != nullptr)
        {
            juce::String result;
            actionManager->executeScript (script, result, "buttonValueChanged", 0, false);
        }
    }

    repaint();
}

void StylableImageButtonComponent::setSelectedText (const juce::String& wanted, bool dontSendChangeMessage)
{
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i]->text.equalsIgnoreCase (wanted))
        {
            // The id is worked out from the position, so the third entry selects id 3. This needs
            // ids that count up from 1 in the order of the options.
            setSelectedId (static_cast<int> (i) + 1, dontSendChangeMessage);
            return;
        }
    // A text that matches no option is shown as it is and leaves the selected ids alone.
    setText (wanted);
}

juce::Array<int> StylableImageButtonComponent::getSelectedIds() const
{
    juce::Array<int> ids;
    for (const auto id : selectedIds)
    {
        if (findOption (id) != nullptr)
        {
            ids.add (id);
            continue;
        }
        // An id without an option is replaced by the integer control value, or by 0, and ends the
        // list. With 7 selected, no option 7 and a controlValue of 4, the result is one entry, 4.
        ids.add (controlValue != nullptr && controlValue->isInteger() ? controlValue->getInteger() : 0);
        break;
    }
    return ids;
}

int StylableImageButtonComponent::getSelectedId() const
{
    const auto ids = getSelectedIds();
    return ids.isEmpty() ? 0 : ids.getFirst();
}

void StylableImageButtonComponent::showPopup()
{
    // While a menu is open a further press must not replace the menu member it is using;
    // menuFinished clears the flag.
    if (options.empty() || menuShowing)
        return;

    menu = std::make_unique<juce::PopupMenu>();
    menu->setLookAndFeel (&getLookAndFeel());
    const auto ticked = [this] (const Option& option)
    { return selectable && selectedIds.contains (option.id); };

    for (const auto& option : options)
    {
        const auto shown = toDisplayText (option->text);
        // The order of the branches matters: an option with children becomes a submenu and cannot
        // be chosen itself, empty text is a separator before anything else is tried, and a
        // deletable row keeps its own component even when it has an icon.
        if (!option->children.empty())
        {
            juce::PopupMenu sub;
            for (const auto& child : option->children)
            {
                if (child->text.isEmpty())
                    sub.addSeparator();
                else if (child->sectionHeader)
                    sub.addSectionHeader (toDisplayText (child->text));
                else
                    sub.addItem (child->id, toDisplayText (child->text), child->isEnabled(), ticked (*child),
                                 child->image);
            }
            menu->addSubMenu (shown, sub, option->isEnabled());
        }
        else if (option->text.isEmpty())
            menu->addSeparator();
        else if (option->sectionHeader)
            menu->addSectionHeader (shown);
        else if (option->deletableIndex >= 0)
            menu->addCustomItem (
                option->id,
                std::make_unique<DeletableItemComponent> (*this, shown, option->id, ticked (*option)),
                nullptr, shown);
        else if (option->image.isValid() || option->drawable != nullptr)
            menu->addCustomItem (option->id,
                                 std::make_unique<IconItemComponent> (shown, option->isEnabled(),
                                                                      ticked (*option), option->image,
                                                                      option->drawable.get(), itemHeight),
                                 nullptr, shown);
        else
            menu->addItem (option->id, shown, option->isEnabled(), ticked (*option), option->image);
    }

    menuShowing = true;
    const auto first = getSelectedIds();
    // Without an "itemHeight" the rows follow the button within 12 to 24: a button 40 high gives
    // rows of 24, one 8 high gives rows of 12.
    const auto rowHeight = itemHeight > 0 ? itemHeight : juce::jlimit (12, 24, getHeight());
    // The menu opens with the selected row in view, or the row with id 1 when nothing is selected.
    menuOptions = juce::PopupMenu::Options()
                      .withTargetComponent (this)
                      .withItemThatMustBeVisible (first.isEmpty() ? 1 : first.getFirst())
                      .withMinimumWidth (getWidth())
                      .withMaximumNumColumns (1)
                      .withStandardItemHeight (rowHeight);
    // forComponent passes null when the button was deleted while the menu was open, hence the
    // check in the callback.
    menu->showMenuAsync (menuOptions, juce::ModalCallbackFunction::forComponent (
                                          +[] (int result, StylableImageButtonComponent* button)
                                          {
                                              if (button != nullptr)
                                                  button->menuFinished (result);
                                          },
                                          this));
}

void StylableImageButtonComponent::menuFinished (int result)
{
    menuShowing = false;
    menu.reset();

    // A result equal to pendingDeletionId asks for the row's removal and not for its selection; 0
    // means that the menu was dismissed.
    if (result != 0 && result == pendingDeletionId)
    {
        confirmRemoval();
        enablementChanged();
    }
    else if (result != 0)
    {
        // After the menu has gone: the selection runs scripts and may open windows.
        postMessage (new WidgetMessage (kSelectMessage, result));
        // Posted second, so the repaint is handled after the selection.
        postMessage (new WidgetMessage (kEnablementMessage));
    }
}

void StylableImageButtonComponent::confirmRemoval()
{
    const auto* option = firstTopLevel (options, pendingDeletionId);
    auto* list = dynamic_cast<DataSource*> (getDataSource());
    // Reset before any early return; otherwise the next choice of this id would ask for a removal
    // again.
    pendingDeletionId = -1;
    if (option == nullptr || list == nullptr || option->deletableIndex < 0)
        return;

    const auto index = option->deletableIndex;
    const auto name = list->getStringAt (index, "default");
    // A plug-in's host may delete the button while the question is up: the question goes with it.
    removalQuestion.show (juce::MessageBoxIconType::QuestionIcon, "Remove",
                          "Are you sure you want to remove \"" + name + "\"?",
                          {TRANS ("OK"), TRANS ("Cancel")},
                          [this, index, name] (int result)
                          {
                              // The list may have changed while the question was open, so the item
                              // is removed only if the same index still holds the same name.
                              auto* current = dynamic_cast<DataSource*> (getDataSource());
                              if (result == 1 && current != nullptr && index < current->getNumItems() &&
                                  current->getStringAt (index, "default") == name)
                                  current->removeItem (index, true);
                          });
}

void StylableImageButtonComponent::dataSourceChanged (const DataSourceBase* changed)
{
    auto* source = getDataSource();
    // News from a source other than the bound one is ignored, such as a late call from one the
    // button had before.
    if (changed == nullptr || changed != source)
        return;

    // Ids stand for positions in the source, so the rows are rebuilt from nothing and not patched.
    options.clear();
    separatorPending = false;
    parentSeparatorPending.clear();
    nothingSelected = source->getFirstSelected() == -1;

    int parent = 0;
    for (int n = 0; n < source->getNumItems(); ++n)
    {
        auto itemText = source->getStringAt (n, "default");
        const auto item = source->getItem (n);
        const auto userEditable = item.getIntValue ("userEditableEntryType", 0) != 0;

        if (itemText == "---")
        {
            separatorPending = separatorPending || !options.empty();
            continue;
        }
        if (itemText.startsWith (">>>"))
        {
            addSectionHeader (itemText.fromFirstOccurrenceOf (">>>", false, true));
            continue;
        }

        // Skipped items use up their number, which keeps id - 1 equal to the source index. "A",
        // "###B", "---", "C" give A the id 1, B the id 2 under A, and C the id 4.
        const auto id = n + 1;
        auto parentId = 0;
        if (itemText.startsWith ("###"))
        {
            itemText = itemText.fromFirstOccurrenceOf ("###", false, false);
            // A child belongs to the last item without the "###" mark; when there is none yet,
            // parent is 0 and the child goes to the top level.
            parentId = parent;
        }
        else
            parent = id;

        // The source index is passed as deletableIndex for entries the user may remove; -1 marks
        // the others as fixed.
        addOption (itemText, id, parentId, -1, userEditable ? n : -1, item.getValue ("iconUri", {}),
                   item.getValue ("selectedIconUri", {}), item.getValue ("onSelectedScript", {}), "true",
                   false);

        // An item whose text is the one shown is selected as well, so the choice survives a
        // rebuild in which the source marks nothing.
        if (source->isSelected (n) || (currentText.isNotEmpty() && currentText == itemText))
        {
            const juce::Component::SafePointer<StylableImageButtonComponent> alive (this);
            setSelectedId (id, false);
            // The selection runs scripts, which may delete the button or bind it to another
            // source; the loop must not go on with either.
            if (alive == nullptr || getDataSource() != source)
                return;
        }
        else if (auto* option = findOption (id))
            option->enabled = "true";
    }
    repaint();
}

void StylableImageButtonComponent::selectionChanged (const DataSourceBase* changed)
{
    auto* source = getDataSource();
    if (changed == nullptr || changed != source)
        return;

    // The indices are copied while the lock is held and used after it is released, so that no
    // selection work is done under the source's lock.
    juce::Array<int> indices;
    {
        const auto& selection = source->getSelection();
        const juce::ScopedLock hold (selection.getLock());
        for (const auto index : selection)
            indices.add (index);
    }

    selectedIds.clear();
    if (indices.isEmpty())
        textPainter.setText (toDisplayText (baseText), false);
    // Index 2 becomes id 3. The calls are quiet because the source already knows its selection;
    // without multiple selection the last index is the one that stays.
    for (const auto index : indices)
        setSelectedId (index + 1, true);
    repaint();
}

void StylableImageButtonComponent::enablementChanged (const DataSourceBase* changed)
{
    if (changed == nullptr || changed != getDataSource())
        return;

    // Options stay enabled whatever the source's availability says.
    for (auto& option : options)
        option->enabled = "true";
    repaint();
}

} // namespace maquillage
