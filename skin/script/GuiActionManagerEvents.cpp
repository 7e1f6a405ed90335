/*
 * Turns widget, mouse and key events into two outputs: a script call built from a node's handler
 * text, and a control action sent to an address named by the same node. Handlers first find the
 * LayoutComponent that holds the widget and leave quietly when there is none. Scripts go through
 * runEventScript. Addresses are resolved either as address text with an alias fallback or as
 * address text alone, and most commands then depend on the kind the control center reports for the
 * address. The alias translator is shared state read through load(), and several senders do
 * nothing while it is null.
 */
#include "skin/tree/GuiActionManager.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "control/ControlAction.h"

namespace maquillage
{

namespace
{
    using Types = control::ControlAction::Types;
    using Value = control::ControlValue;
    using Kind = control::ControlValue::Kind;

    // Only the direct parent is examined, so a widget nested deeper yields null. A null widget
    // also yields null, which lets callers pass their argument unchecked and test just the result.
    LayoutComponent* nodeOf (juce::Component* widget)
    {
        return widget != nullptr ? dynamic_cast<LayoutComponent*> (widget->getParentComponent()) : nullptr;
    }

    /** The node of an editor: its parent, or, for an editor inside another widget, that widget's parent. */
    LayoutComponent* nodeOfEditor (juce::TextEditor& editor)
    {
        auto* parent = editor.getParentComponent();

        // A node as direct parent wins. Otherwise the climb goes exactly one level further, and
        // only through a parent that is a ComponentAdditionalBehaviour; an editor in any other
        // container has no node.
        if (auto* node = dynamic_cast<LayoutComponent*> (parent))
            return node;

        return dynamic_cast<ComponentAdditionalBehaviour*> (parent) != nullptr ? nodeOf (parent) : nullptr;
    }

    // Without a control center the kind is none, which matches no branch in the senders below, so
    // commands chosen by kind are dropped. Senders that don't ask for the kind, such as the
    // slider, crossing and drag ones, are unaffected.
    int32_t kindAt (const control::ControlAddress& address)
    {
        auto* centre = control::ControlCenter::getInstance();
        return centre != nullptr ? centre->getControlValueKind (address) : Kind::none;
    }

    /** An address text read as address text only: aliases are not looked up. */
    bool parseLiteral (const juce::String& text, control::ControlAddress& address)
    {
        // The order matters: parse fills the address that isValid then judges. Callers use the
        // address only when this returns true.
        return text.isNotEmpty() && address.parse (text) && address.isValid();
    }

    /** The script of an editor's key: alone when it ends with a call, else called with the editor text. */
    juce::String editorKeyScript (const juce::String& script, juce::TextEditor& editor)
    {
        // The test is for the exact ending "();". A handler "save();" runs as it stands and never
        // sees the text, while "save" gets the editor text appended as its call arguments.
        return script.endsWith ("();") ? script
                                       : script + GuiActionManager::quotedCallArguments (editor.getText());
    }
} // namespace

// Common exit for the event scripts here. An empty handler is skipped, and the result text is
// discarded, so a handler can't return anything to the event that started it.
void GuiActionManager::runEventScript (const juce::String& script, const char* sourceName)
{
    if (script.isEmpty())
        return;

    juce::String ignored;
    executeScript (script, ignored, sourceName, 0, false);
}

// Address text takes precedence over an alias of the same spelling, because the translator is
// asked only after parsing fails. Callers should rely on the return value, which reflects the
// final state of the address whichever way it was filled.
bool GuiActionManager::resolveWidgetAddress (const juce::String& text, control::ControlAddress& address) const
{
    if (!address.parse (text) || !address.isValid())
    {
        // Clears whatever the failed parse left behind, so that without a translator the final
        // check judges an empty address and not a half-filled one.
        address = {};

        // The pointer is loaded once into a local, so the null test and the call use the same
        // translator even if the member is changed in between.
        if (auto* translator = aliasTranslator.load())
            translator->findAddress (text, address);
    }

    return address.isValid();
}

void GuiActionManager::performValue (const control::ControlAddress& address, int type, const Value& value)
{
    perform (address, control::ControlAction (type, value));
}

//==================================================================================================
// Keys and component notices.

bool GuiActionManager::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Built once, since every handler registered for this key gets the same description of it.
    // Handlers are therefore stored as function names, with the call arguments added here.
    const auto argument = quotedCallArguments (key.getTextDescription());

    for (auto& handler : getKeyPressHandlers (key))
        runEventScript (handler + argument, "keyPressed");

    // Reports the key as not consumed even when handlers ran, so JUCE goes on offering it to other
    // listeners and components.
    return false;
}

bool GuiActionManager::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // Consumes the state change while a key goes down and lets releases travel on.
    return isKeyDown;
}

void GuiActionManager::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    // Pure moves are ignored; only a size change runs the script. The cast filters out observed
    // components that are not nodes.
    if (auto* node = dynamic_cast<LayoutComponent*> (&component); node != nullptr && wasResized)
        runEventScript (node->onResized, "componentMovedOrResized");
}

void GuiActionManager::componentVisibilityChanged (juce::Component& component)
{
    if (auto* node = dynamic_cast<LayoutComponent*> (&component))
        runEventScript (node->onVisibilityChanged, "componentVisibilityChanged");
}

//==================================================================================================
// Buttons.

void GuiActionManager::buttonClicked (juce::Button* button)
{
    // A null button gives a null node, so the check below also protects the dereference at the
    // end.
    auto* node = nodeOf (button);

    if (node == nullptr)
        return;

    // The script is queued first; the command is performed at once, so the control changes before it runs.
    runEventScript (node->onClick.getText(), "clicked");

    const auto& text = node->clickAddressOut;

    if (text.isEmpty())
        return;

    control::ControlAddress address;

    if (!resolveWidgetAddress (text, address))
    {
        DeveloperConsole::logLine ("buttonClicked, invalid address=" + text, 3);
        return;
    }

    sendClickCommand (*button, address);
}

// Picks the action from the kind of the target: triggers fire, logic values toggle, and the
// remaining kinds need data from an image button. With a plain button those kinds send nothing.
void GuiActionManager::sendClickCommand (juce::Button& button, const control::ControlAddress& address)
{
    // Application addresses are commands, so they are triggered without asking for a kind. This
    // test has to stay ahead of the kind lookup.
    if (address.getSpace() == control::ControlAddress::Spaces::application)
    {
        perform (address, control::ControlAction (Types::trigger));
        return;
    }

    const auto kind = kindAt (address);

    if (kind == Kind::trigger)
    {
        perform (address, control::ControlAction (Types::trigger));
        return;
    }

    if (kind == Kind::logic)
    {
        perform (address, control::ControlAction (Types::toggleLogic));
        return;
    }

    // The other kinds take a value or a step, which only an image button has.
    auto* image = dynamic_cast<StylableImageButtonComponent*> (&button);

    if (image == nullptr)
        return;

    const auto value = image->getControlValue (address);

    if (kind == Kind::integer)
    {
        // A configured step wins over a fixed value. Failing both, the selected id itself is sent,
        // not the zero-based index that buttonValueChanged uses.
        if (auto* step = image->getControlValueDelta())
            performValue (address, Types::addInteger, *step);
        else if (value.isInteger())
            performValue (address, Types::setInteger, value);
        else
            performValue (address, Types::setInteger, Value (Value::integerTag, image->getFirstSelectedId()));
    }
    else if (kind == Kind::normal)
    {
        if (auto* step = image->getNormalControlValueDelta())
        {
            // The sign of the step moves into the action type and the magnitude into the value: a
            // step of -0.1 becomes subNormal with 0.1, and 0.1 becomes addNormal with 0.1. Integer
            // and real steps keep their sign and always use the add action.
            const auto d = step->getReal();
            performValue (address, d > 0.0 ? Types::addNormal : Types::subNormal,
                          Value (Value::normalTag, std::abs (d)));
        }
        else
            performValue (address, Types::setNormal, Value (Value::normalTag, value.getNormal()));
    }
    else if (kind == Kind::real)
    {
        if (auto* step = image->getRealControlValueDelta())
            performValue (address, Types::addReal, *step);
        else
            performValue (address, Types::setReal, Value (Value::realTag, value.getReal()));
    }
    else if (kind == Kind::string && value.isString())
        performValue (address, Types::setString, value);
}

// Runs both the change and the submit script with the selected id, then updates the controls. A
// handler "pick" with id 2 runs as "pick(2)", so the handler text must be a bare function name.
void GuiActionManager::buttonValueChanged (StylableImageButtonComponent* button)
{
    auto* node = nodeOf (button);

    if (node == nullptr)
        return;

    const auto id = button->getFirstSelectedId();
    const auto argument = "(" + juce::String (id) + ")";

    if (node->onValueChanges.isNotEmpty())
        runEventScript (node->onValueChanges + argument, "buttonValueChanged");

    if (node->onSubmit.isNotEmpty())
        runEventScript (node->onSubmit + argument, "buttonValueChanged");

    // From here on a translator is required, even for addresses that would parse without one.
    if (aliasTranslator.load() == nullptr)
        return;

    control::ControlAddress address;

    // Ids count from 1 and 0 means no selection, so 0 is skipped; it would otherwise be sent as
    // index -1. Id 3 is sent as index 2.
    if (node->clickAddressOut.isNotEmpty() && id != 0 &&
        resolveWidgetAddress (node->clickAddressOut, address))
        sendSelectionIndex (id - 1, address);

    for (auto& text : node->valueChangedAddressesOut)
    {
        control::ControlAddress target;

        if (!resolveWidgetAddress (text, target))
            continue;

        // These targets get the value the button holds for that particular address, not the
        // selected index. Values that are not integers are skipped.
        if (const auto value = button->getControlValue (target); value.isInteger())
            sendSelectionIndex (value.getInteger(), target);
    }
}

// For a logic control index 0 is false and anything above it true, so the first choice switches
// off and the second on. Kinds other than logic and integer receive nothing.
void GuiActionManager::sendSelectionIndex (int index, const control::ControlAddress& address)
{
    const auto kind = kindAt (address);

    if (kind == Kind::logic)
        performValue (address, Types::setLogic, Value (Value::logicTag, index > 0));
    else if (kind == Kind::integer)
        performValue (address, Types::setInteger, Value (Value::integerTag, index));
}

//==================================================================================================
// Sliders and editors.

void GuiActionManager::sliderValueChanged (juce::Slider* slider)
{
    sliderValueChanged (slider, true, true);
}

// The two flags let a caller update the control without running the script, or the reverse. The
// slider must be a ComponentAdditionalBehaviour as well as sit in a node, since its value is read
// through that interface.
void GuiActionManager::sliderValueChanged (juce::Slider* slider, bool runScript, bool sendControl)
{
    auto* behaviour = dynamic_cast<ComponentAdditionalBehaviour*> (slider);
    auto* node = nodeOf (slider);

    if (behaviour == nullptr || node == nullptr)
        return;

    if (sendControl && aliasTranslator.load() != nullptr)
    {
        for (auto& text : node->valueChangedAddressesOut)
        {
            control::ControlAddress address;

            if (resolveWidgetAddress (text, address))
                performValue (address, Types::setNormal,
                              Value (Value::normalTag, behaviour->getControlValue (address).getNormal()));
        }
    }

    // The script gets the value read for an empty address, not for one of the targets above. A
    // handler "cut" on a node named "Low" at 0.5 runs as "cut(0.5, 'Low' )"; the name passes
    // through scriptStringContent because it is placed between single quotes.
    if (runScript && node->onValueChanges.isNotEmpty())
        runEventScript (node->onValueChanges + "(" +
                            juce::String (behaviour->getControlValue ({}).getNormal()) + ", '" +
                            scriptStringContent (node->getComponentName()) + "' )",
                        "sliderValueChanged");
}

// Shared by text changes and the return key. It sends the node's value to real and string controls
// only; other kinds are passed over.
void GuiActionManager::sendValueChangedTexts (LayoutComponent& node)
{
    if (aliasTranslator.load() == nullptr)
        return;

    for (auto& text : node.valueChangedAddressesOut)
    {
        control::ControlAddress address;

        if (!resolveWidgetAddress (text, address))
            continue;

        const auto value = node.getControlValue (address);
        const auto* shown = value.getString();
        const auto kind = kindAt (address);

        if (kind == Kind::real)
            performValue (
                address, Types::setReal,
                Value (Value::realTag, shown != nullptr ? shown->getDoubleValue() : value.getReal()));
        else if (kind == Kind::string)
            performValue (address, Types::setString,
                          Value (Value::stringTag, shown != nullptr ? *shown : value.toString()));
    }
}

void GuiActionManager::textEditorTextChanged (juce::TextEditor& editor)
{
    auto* node = nodeOfEditor (editor);

    if (node == nullptr)
        return;

    if (node->onValueChanges.isNotEmpty())
        runEventScript (node->onValueChanges + quotedCallArguments (editor.getText()),
                        "textEditorTextChanged");

    sendValueChangedTexts (*node);
}

// Unlike a text change, this accepts only an editor placed directly in a node. The values are sent
// even when there is no submit script.
void GuiActionManager::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    auto* node = nodeOf (&editor);

    if (node == nullptr)
        return;

    if (node->onSubmit.isNotEmpty())
        runEventScript (editorKeyScript (node->onSubmit, editor), "textEditorReturnKeyPressed");

    sendValueChangedTexts (*node);
}

void GuiActionManager::textEditorEscapeKeyPressed (juce::TextEditor& editor)
{
    auto* node = nodeOf (&editor);

    // Escape runs a script only; no control value is sent.
    if (node != nullptr && node->onEscape.isNotEmpty())
        runEventScript (editorKeyScript (node->onEscape, editor), "textEditorEscapeKeyPressed");
}

//==================================================================================================
// Node notices: their addresses are read as address text only.

void GuiActionManager::sendButtonCommand (const juce::String& addressText, bool pressed)
{
    control::ControlAddress address;

    // A press or release names its control as a click does: an address, or an alias of one.
    if (addressText.isEmpty() || !resolveWidgetAddress (addressText, address))
        return;

    const auto kind = kindAt (address);

    // A logic control follows the button, true on press and false on release. A trigger ignores
    // the pressed flag, so a release address fires it just as a press address does.
    if (kind == Kind::logic)
        performValue (address, Types::setLogic, Value (Value::logicTag, pressed));
    else if (kind == Kind::trigger)
        perform (address, control::ControlAction (Types::trigger));
}

void GuiActionManager::sendEnterCommand (const juce::String& addressText)
{
    control::ControlAddress address;

    // True on leaving as well: whatever the kind, the control hears that the pointer crossed it.
    if (parseLiteral (addressText, address))
        performValue (address, Types::setLogic, Value (Value::logicTag, true));
}

void GuiActionManager::buttonNotice (const juce::String& script, const char* sourceName,
                                     const juce::String& addressText, bool pressed)
{
    runEventScript (script, sourceName);
    sendButtonCommand (addressText, pressed);
}

void GuiActionManager::crossingNotice (const juce::String& script, const char* sourceName,
                                       const juce::String& addressText)
{
    runEventScript (script, sourceName);
    sendEnterCommand (addressText);
}

void GuiActionManager::leftMouseDown (LayoutComponent* node)
{
    if (node != nullptr)
        buttonNotice (node->onLeftMouseDown, "LMouseDown", node->leftDownAddressOut, true);
}

void GuiActionManager::leftMouseUp (LayoutComponent* node)
{
    if (node != nullptr)
        buttonNotice (node->onLeftMouseUp.getText(), "LMouseUp", node->leftUpAddressOut, false);
}

void GuiActionManager::rightMouseDown (LayoutComponent* node)
{
    if (node != nullptr)
        buttonNotice (node->onRightMouseDown, "RMouseDown", node->rightDownAddressOut, true);
}

void GuiActionManager::rightMouseUp (LayoutComponent* node)
{
    if (node != nullptr)
        buttonNotice (node->onRightMouseUp.getText(), "RMouseUp", node->rightUpAddressOut, false);
}

void GuiActionManager::mouseDoubleClick (LayoutComponent* node)
{
    // Passes pressed as true, so a double click sets a logic control to true and never toggles it.
    if (node != nullptr)
        buttonNotice (node->onDblClick, "MouseDoubleClick", node->doubleClickAddressOut, true);
}

void GuiActionManager::mouseEnter (LayoutComponent* node)
{
    if (node != nullptr)
        crossingNotice (node->onMouseEnter, "MouseEnter", node->mouseEnterAddressOut);
}

void GuiActionManager::mouseExit (LayoutComponent* node)
{
    if (node != nullptr)
        crossingNotice (node->onMouseExit, "MouseExit", node->mouseExitAddressOut);
}

void GuiActionManager::itemDragEnter (LayoutComponent* node)
{
    if (node != nullptr)
        crossingNotice (node->onItemDragEnter, "ItemDragEnter", node->itemDragEnterAddressOut);
}

void GuiActionManager::itemDragExit (LayoutComponent* node)
{
    if (node != nullptr)
        crossingNotice (node->onItemDragExit, "ItemDragExit", node->itemDragExitAddressOut);
}

void GuiActionManager::mouseDrag (LayoutComponent* node)
{
    if (node != nullptr)
        dragNodeAt (*node, node->getMouseXYRelative());
}

void GuiActionManager::dragNodeAt (LayoutComponent& node, juce::Point<int> position)
{
    const auto width = node.getWidth(), height = node.getHeight();

    // A node of no size has no position over it: dividing by its size would give NaN or infinities.
    if (width <= 0 || height <= 0)
        return;

    // The cast avoids integer division, and y is flipped because component coordinates grow
    // downwards. In a node of 200 by 100, the position (50, 25) gives x = 0.25 and y = 0.75, so
    // the bottom edge is 0 and the top edge 1.
    const auto x = position.x / static_cast<double> (width);
    const auto y = 1.0 - position.y / static_cast<double> (height);

    if (node.onMouseDrag.isNotEmpty())
        runEventScript (node.onMouseDrag + "(" + juce::String (x) + ", " + juce::String (y) + ");",
                        "MouseDrag");

    // Position in the list decides the axis: the first address gets x and every later one y. Empty
    // entries are kept as tokens, so a list starting with ";" sends y alone.
    auto parts = juce::StringArray::fromTokens (node.mouseDragAddressOut, ";", "");

    for (int i = 0; i < parts.size(); ++i)
    {
        control::ControlAddress address;

        if (parseLiteral (parts[i], address))
            performValue (address, Types::setNormal, Value (Value::normalTag, i == 0 ? x : y));
    }
}

} // namespace maquillage
