/*
 * Drives GuiActionManager with widget and node events and checks the control commands it issues
 * and the script calls it makes. A typical test builds an ActionRig, makes a node from a line of
 * XML, calls a notice on the manager and compares rig.controls.take() and rig.scripts() with
 * expected strings. Reading either record also empties it, so an assertion covers just what
 * happened since the previous read. Some tests go through the widget's own listener instead, which
 * shows that the wiring made by initialise works and not only the handler behind it.
 */
#include "skin/tests/support/ActionRig.h"
#include "skin/tests/support/WidgetSkins.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/widgets/StylableImageButtonComponent.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include <gtest/gtest.h>

using control::ControlValue;
using maquillage::LayoutComponent;
using skin_testing::ActionRig;
using skin_testing::KindControls;
using Types = control::ControlAction::Types;

namespace
{
/** An image button whose first selected option is set by the test. */
class ChoosingButton : public maquillage::StylableImageButtonComponent
{
public:
    // Stands in for a real image selection, so a test can pick an id without loading images. The
    // tables use 0 for "nothing selected".
    int getFirstSelectedId() const override { return selectedId; }
    int selectedId = 0;
};

/** An edit field: its value is its text; it tells the manager it was initialised with. */
class EditDouble : public juce::TextEditor, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "edit"; }

    // Registers the manager as a listener, so user edits would reach it by themselves. Tests that
    // call the handlers directly therefore set the text without a notification, or the same change
    // could be counted twice.
    void initialise (const maquillage::LayoutComponentStyle&, const juce::String&, maquillage::SkinSource*,
                     maquillage::GuiActionManager* actions, const juce::XmlElement*) override
    {
        // An editor set up without a manager simply has no listener.
        if (actions != nullptr)
            addListener (actions);
    }

    // Gives the raw text with the string tag for whatever address is asked about. Turning it into
    // a number for a Real control is left to the receiving side.
    control::ControlValue getControlValue (const control::ControlAddress&) const override
    {
        return control::ControlValue (control::ControlValue::stringTag, juce::TextEditor::getText());
    }
};

// Gives the text form of a named control's address, as opposed to the bare alias such as 'logic'.
// Address attributes are tested with both forms.
juce::String literal (const char* name)
{
    return KindControls::address (KindControls::idOf (name)).toString();
}

} // namespace

// Logic starts false, so the direct call toggles it to true and the later real click toggles it
// back to false. Both the stored state and the recorded command are checked, since either could be
// right without the other.
TEST (GuiActionManagerEvents, AClickQueuesItsScriptAndPerformsTheCommandAtOnce)
{
    ActionRig rig;
    auto node =
        rig.node (std::make_unique<ChoosingButton>(), "<button onClick='clicked()' controlAddress='logic'/>");
    auto& button = *dynamic_cast<juce::Button*> (node->getComponent());

    rig.actions->buttonClicked (&button);
    EXPECT_TRUE (rig.controls.logic.load()) << "performed before the call returned";
    EXPECT_EQ (rig.controls.take(), juce::StringArray (KindControls::expected ("logic", Types::toggleLogic)));
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:clicked|clicked()"));

    // A real click reaches the manager through the button's listener.
    button.triggerClick();
    // triggerClick posts a message and returns before the click is handled, so the result has to
    // be waited for. The direct call above needs no wait.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return !rig.controls.logic.load(); }));
}

// Each row gives a button one address, at most one param and a selected id, then names the single
// command a click must send. The control's kind picks the family of command; the param or the
// selection decides between setting and stepping.
TEST (GuiActionManagerEvents, AClickSendsWhatTheControlsKindAndTheButtonsValueOrStepCallFor)
{
    struct Case
    {
        const char* name;
        // An empty address is replaced in the loop by the literal address of the logic control,
        // which can't be written in the table because it is computed at run time.
        const char* address;
        const char* parameter;
        const char* value;
        // A click sends the selected id unchanged: 4 becomes setInteger 4. This differs from
        // buttonValueChanged, where the integer sent is one less than the id.
        int selectedId;
        // Empty means that no command may be sent, as for a String control when the button has no
        // string value.
        juce::String expected;
    };
    using V = ControlValue;
    // Steps on a Normal control split by sign: -0.1 becomes subNormal 0.1, 0.25 becomes addNormal
    // 0.25, and zero falls on the subNormal side. Real steps keep their sign instead, so -1.5 is
    // sent as addReal -1.5.
    const Case cases[] = {
        {"trigger", "trigger", "", "", 0, KindControls::expected ("trigger", Types::trigger)},
        {"logic toggles", "logic", "", "", 0, KindControls::expected ("logic", Types::toggleLogic)},
        {"address text", "", "", "", 0, KindControls::expected ("logic", Types::toggleLogic)},
        {"normal step down", "normal", "normalControlValueDelta", "-0.1", 0,
         KindControls::expected ("normal", Types::subNormal, V (V::normalTag, 0.1))},
        {"normal step zero", "normal", "normalControlValueDelta", "0", 0,
         KindControls::expected ("normal", Types::subNormal, V (V::normalTag, 0.0))},
        {"normal step up", "normal", "normalControlValueDelta", "0.25", 0,
         KindControls::expected ("normal", Types::addNormal, V (V::normalTag, 0.25))},
        {"normal value", "normal", "controlValue", "0.75", 0,
         KindControls::expected ("normal", Types::setNormal, V (V::normalTag, 0.75))},
        {"integer value", "integer", "controlValue", "2", 0,
         KindControls::expected ("integer", Types::setInteger, V (V::integerTag, 2))},
        {"integer step", "integer", "controlValueDelta", "3", 0,
         KindControls::expected ("integer", Types::addInteger, V (V::integerTag, 3))},
        {"integer selection", "integer", "", "", 4,
         KindControls::expected ("integer", Types::setInteger, V (V::integerTag, 4))},
        {"real value", "real", "realControlValue", "2.5", 0,
         KindControls::expected ("real", Types::setReal, V (V::realTag, 2.5))},
        {"real step", "real", "realControlValueDelta", "-1.5", 0,
         KindControls::expected ("real", Types::addReal, V (V::realTag, -1.5))},
        {"string value", "string", "stringControlValue", "it's", 0,
         KindControls::expected ("string", Types::setString, V (V::stringTag, "it's"))},
        {"string without one", "string", "", "", 0, {}},
    };

    // A new rig for each row keeps control state, such as a toggled logic value, from leaking into
    // the next one.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ActionRig rig;
        const juce::String address = juce::String (c.address).isEmpty() ? literal ("logic") : c.address;
        // Built as an element rather than by joining strings, so that values are escaped. The
        // apostrophe in "it's" would otherwise end a single-quoted attribute.
        auto element = juce::XmlElement ("button");
        element.setAttribute ("controlAddress", address);

        if (juce::String (c.parameter).isNotEmpty())
        {
            auto* param = element.createNewChildElement ("param");
            param->setAttribute ("name", c.parameter);
            param->setAttribute ("value", c.value);
        }

        auto button = std::make_unique<ChoosingButton>();
        button->selectedId = c.selectedId;
        // The pointer is taken before the button is moved into the node, which keeps it alive for
        // the click.
        auto* clicked = button.get();
        auto node = rig.node (std::move (button), element.toString());
        rig.actions->buttonClicked (clicked);
        // A StringArray made from an empty string would hold one empty entry and not equal an
        // empty array, hence the choice here.
        EXPECT_EQ (rig.controls.take(),
                   c.expected.isEmpty() ? juce::StringArray() : juce::StringArray (c.expected));
    }
}

// The node splits 'logic;normal' into two addresses for display, but a click reads the attribute
// as one address. The whole text then fails to resolve, so neither control gets a command and the
// report quotes it unsplit.
TEST (GuiActionManagerEvents, AClickAddressThatDoesNotResolveIsReportedAndSendsNothing)
{
    ActionRig rig;
    auto* console = maquillage::DeveloperConsole::getInstance();
    console->setAutoShow (false);
    console->clear();
    auto node = rig.node (std::make_unique<ChoosingButton>(), "<button controlAddress='logic;normal'/>");
    EXPECT_EQ (node->getControlAddresses(), juce::StringArray ("logic", "normal")) << "both are shown";

    rig.actions->buttonClicked (dynamic_cast<juce::Button*> (node->getComponent()));
    EXPECT_TRUE (rig.controls.take().isEmpty());
    // Polled because the report need not be in the console's text as soon as buttonClicked
    // returns.
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return console->getText().contains ("buttonClicked, invalid address=logic;normal"); }))
        << console->getText();
    EXPECT_EQ (console->getLineColour (0), juce::Colours::orange);
}

// Covers the two address attributes that a value change can send to: controlAddress, fed by the
// selection, and onValueChangedControlAddressOut, fed by the button's own value.
TEST (GuiActionManagerEvents, AnImageButtonsSelectionGoesToItsClickAndValueAddresses)
{
    struct Case
    {
        const char* name;
        const char* address;
        int selectedId;
        juce::String expected;
    };
    using V = ControlValue;
    // Selected ids count from 1 while the integer sent counts from 0, so id 3 gives setInteger 2.
    // A Logic control gets true for id 3, and id 0 sends nothing.
    const Case cases[] = {
        {"integer", "integer", 3,
         KindControls::expected ("integer", Types::setInteger, V (V::integerTag, 2))},
        {"logic", "logic", 3, KindControls::expected ("logic", Types::setLogic, V (V::logicTag, true))},
        {"nothing selected", "integer", 0, {}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ActionRig rig;
        auto button = std::make_unique<ChoosingButton>();
        button->selectedId = c.selectedId;
        auto* changed = button.get();
        auto node = rig.node (std::move (button), "<button controlAddress='" + juce::String (c.address) +
                                                      "' onValueChanged='pick' onSubmit='done'/>");
        rig.actions->buttonValueChanged (changed);
        EXPECT_EQ (rig.controls.take(),
                   c.expected.isEmpty() ? juce::StringArray() : juce::StringArray (c.expected));

        // Scripts receive the id itself, not the reduced integer, and they run even when nothing
        // is selected: id 0 still gives pick(0) and done(0).
        const auto id = juce::String (c.selectedId);
        // One value change runs both handlers, onValueChanged before onSubmit, and both are
        // recorded under the same event name.
        EXPECT_EQ (rig.scripts(), juce::StringArray ("native:buttonValueChanged|pick(" + id + ")",
                                                     "native:buttonValueChanged|done(" + id + ")"));
    }

    // The value-changed addresses take the button's Integer value.
    ActionRig rig;
    // This button has no selection, so the 5 can only come from its controlValue param.
    auto node =
        rig.node (std::make_unique<ChoosingButton>(), "<button onValueChangedControlAddressOut='integer'>"
                                                      "<param name='controlValue' value='5'/></button>");
    rig.actions->buttonValueChanged (dynamic_cast<ChoosingButton*> (node->getComponent()));
    EXPECT_EQ (rig.controls.take(),
               juce::StringArray (KindControls::expected ("integer", Types::setInteger,
                                                          ControlValue (ControlValue::integerTag, 5))));
}

// An address list sends one command per entry, in list order, all with the same value.
TEST (GuiActionManagerEvents, ASliderSendsItsValueThenRunsItsScriptAndAStateOnlyRunsTheScript)
{
    ActionRig rig;
    auto node = rig.node (std::make_unique<maquillage::StylableImageLinearSliderComponentHorizontal>(),
                          "<slider-horizontal id='level' onValueChanged='moved' "
                          "onValueChangedControlAddressOut='normal;pan'/>");
    auto& slider = *dynamic_cast<maquillage::StylableImageLinearSliderComponent*> (node->getComponent());
    // Set silently, because the slider already reports to the manager and a notification would
    // record commands before the direct call.
    slider.setValue (0.25, juce::dontSendNotification);

    rig.actions->sliderValueChanged (&slider);
    const auto quarter = ControlValue (ControlValue::normalTag, 0.25);
    EXPECT_EQ (rig.controls.take(),
               juce::StringArray (KindControls::expected ("normal", Types::setNormal, quarter),
                                  KindControls::expected ("pan", Types::setNormal, quarter)));
    // A bare function name gets the value and the quoted id of the node as its arguments.
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:sliderValueChanged|moved(0.25, 'level' )"));

    // With these flags the script runs again with the same arguments, but no command goes to
    // either address.
    rig.actions->sliderValueChanged (&slider, true, false);
    EXPECT_TRUE (rig.controls.take().isEmpty());
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:sliderValueChanged|moved(0.25, 'level' )"));

    // The user's value reaches the manager as the slider's listener.
    slider.setValue (0.5, juce::sendNotificationSync);
    // One command for each of the two addresses. The synchronous notification has finished by the
    // time setValue returns, so no wait is needed.
    EXPECT_EQ (rig.controls.take().size(), 2);
}

// The handlers come in two forms. Bare names such as 'typed' and 'esc' are called with the quoted
// text, with its apostrophe escaped, while 'go();' is already a complete call and runs as written.
TEST (GuiActionManagerEvents, EditorsCallTheirScriptsWithTheQuotedTextAndSendItByKind)
{
    ActionRig rig;
    auto node = rig.node (std::make_unique<EditDouble>(),
                          "<edit onValueChanged='typed' onSubmit='go();' onEscape='esc' "
                          "onValueChangedControlAddressOut='string;real;logic'/>");
    auto& editor = *dynamic_cast<EditDouble*> (node->getComponent());
    editor.juce::TextEditor::setText ("2.5 it's", juce::dontSendNotification);

    rig.actions->textEditorTextChanged (editor);
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:textEditorTextChanged|typed('2.5 it\\'s');"));
    // The Real control takes the number at the start of the text, so "2.5 it's" becomes 2.5, while
    // the String control gets the text whole.
    EXPECT_EQ (rig.controls.take(),
               juce::StringArray (KindControls::expected ("string", Types::setString,
                                                          ControlValue (ControlValue::stringTag, "2.5 it's")),
                                  KindControls::expected ("real", Types::setReal,
                                                          ControlValue (ControlValue::realTag, 2.5))))
        << "a Logic control gets nothing";

    rig.actions->textEditorReturnKeyPressed (editor);
    rig.actions->textEditorEscapeKeyPressed (editor);
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:textEditorReturnKeyPressed|go();",
                                                 "native:textEditorEscapeKeyPressed|esc('2.5 it\\'s');"));
    EXPECT_EQ (rig.controls.take().size(), 2) << "the return key sends as a text change does; escape nothing";
}

// Runs one table through the mouse and item drag notices, which share a signature taking just the
// node. Each row pairs the attributes on a node with the script call and the commands they must
// cause.
TEST (GuiActionManagerEvents, NodeNoticesRunTheirScriptsAndSendToLiteralAddresses)
{
    struct Case
    {
        const char* name;
        // A member pointer lets a row name the notice to call, so one loop serves all of them.
        void (maquillage::GuiActionManager::*notice) (LayoutComponent*);
        const char* attributes;
        juce::String script;
        juce::StringArray commands;
    };
    using V = ControlValue;
    // On the left holder address a press sends true and the release sends false, so the control
    // stays on while the button is held.
    const auto logicOn = KindControls::expected ("logic", Types::setLogic, V (V::logicTag, true));
    const auto logicOff = KindControls::expected ("logic", Types::setLogic, V (V::logicTag, false));
    // Entering or leaving a node sends setLogic even to a Normal control, whereas a left press on
    // the same kind of control sends nothing. Two separate rows pin down that difference.
    const auto normalOn = KindControls::expected ("normal", Types::setLogic, V (V::logicTag, true));
    const auto fired = KindControls::expected ("trigger", Types::trigger);
    using M = maquillage::GuiActionManager;
    const auto logic = literal ("logic"), trigger = literal ("trigger"), normal = literal ("normal");
    // The right button rows mix general and button-specific attribute names: right down sends
    // through onMouseDownControlAddressOut, and right up runs the onMouseUp script. The words
    // starting with % are filled in with literal addresses by the loop.
    const Case cases[] = {
        {"left down",
         &M::leftMouseDown,
         "onMouseDown='d()' onLeftHolderControlAddressOut='%logic'",
         "native:LMouseDown|d()",
         {logicOn}},
        {"left up",
         &M::leftMouseUp,
         "onMouseUp='u()' onLeftHolderControlAddressOut='%logic'",
         "native:LMouseUp|u()",
         {logicOff}},
        {"right down",
         &M::rightMouseDown,
         "onRightMouseDown='r()' onMouseDownControlAddressOut='%trigger'",
         "native:RMouseDown|r()",
         {fired}},
        {"right up",
         &M::rightMouseUp,
         "onMouseUp='u()' onRightMouseUpControlAddressOut='%trigger'",
         "native:RMouseUp|u()",
         {fired}},
        {"double click",
         &M::mouseDoubleClick,
         "onDblClick='dc()' onDblClickControlAddressOut='%logic'",
         "native:MouseDoubleClick|dc()",
         {logicOn}},
        {"enter",
         &M::mouseEnter,
         "onMouseEnter='in()' onMouseEnterControlAddressOut='%normal'",
         "native:MouseEnter|in()",
         {normalOn}},
        {"exit sends true too",
         &M::mouseExit,
         "onMouseExit='out()' onMouseExitControlAddressOut='%normal'",
         "native:MouseExit|out()",
         {normalOn}},
        {"item enter",
         &M::itemDragEnter,
         "onItemDragEnter='ie()' onItemDragEnterControlAddressOut='%logic'",
         "native:ItemDragEnter|ie()",
         {logicOn}},
        {"item exit",
         &M::itemDragExit,
         "onItemDragExit='ix()' onItemDragExitControlAddressOut='%logic'",
         "native:ItemDragExit|ix()",
         {logicOn}},
        {"an alias names its control as a click's does",
         &M::leftMouseDown,
         "onLeftMouseDownControlAddressOut='logic'",
         {},
         {logicOn}},
        {"an unknown alias does nothing",
         &M::leftMouseDown,
         "onLeftMouseDownControlAddressOut='nowhere'",
         {},
         {}},
        {"a normal control gets no press",
         &M::leftMouseDown,
         "onMouseDownControlAddressOut='%normal'",
         {},
         {}},
        {"middle buttons do nothing",
         &M::middleMouseDown,
         "onMouseDown='d()' onMouseDownControlAddressOut='%logic'",
         {},
         {}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ActionRig rig;
        // Only the words marked with % are replaced, so the rows that test a plain alias keep
        // 'logic' and 'nowhere' as they stand.
        const auto attributes = juce::String (c.attributes)
                                    .replace ("%logic", logic)
                                    .replace ("%trigger", trigger)
                                    .replace ("%normal", normal);
        // No widget is given: these notices act on the node itself.
        auto node = rig.node (nullptr, "<block " + attributes + "/>");
        (rig.actions.get()->*c.notice) (node.get());
        (rig.actions.get()->*c.notice) (nullptr);
        // The notice has by now been called with the node and again with null, so this also shows
        // that the null call adds nothing.
        EXPECT_EQ (rig.controls.take(), c.commands);
        EXPECT_EQ (rig.scripts(), c.script.isEmpty() ? juce::StringArray() : juce::StringArray (c.script));
    }
}

// A position is given as a fraction of the node's size, with y counted upward from the bottom
// edge. The first address takes x and the second takes y.
TEST (GuiActionManagerEvents, DragsGiveUpwardPositionsToTheScriptAndClampedOnesToTheControls)
{
    ActionRig rig;
    auto node = rig.node (nullptr, "<block onMouseDrag='drag' onMouseDragControlAddressOut='" +
                                       literal ("normal") + ";" + literal ("pan") + "'/>");
    // These sides are the divisors for the positions below, so changing them changes the expected
    // numbers.
    node->setSize (100, 50);
    using V = ControlValue;

    // The top left corner gives x = 0 / 100 = 0 and y = 1 - 0 / 50 = 1.
    rig.actions->dragNodeAt (*node, {0, 0});
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:MouseDrag|drag(" + juce::String (0.0) + ", " +
                                                 juce::String (1.0) + ");"));
    EXPECT_EQ (rig.controls.take(),
               juce::StringArray (KindControls::expected ("normal", Types::setNormal, V (V::normalTag, 0.0)),
                                  KindControls::expected ("pan", Types::setNormal, V (V::normalTag, 1.0))));

    // Outside the node, x = 150 / 100 = 1.5 and y = 1 + 25 / 50 = 1.5. The script sees both values
    // as they are, while the controls get 1.0, the top of the Normal range.
    rig.actions->dragNodeAt (*node, {150, -25});
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:MouseDrag|drag(1.5, 1.5);"));
    EXPECT_EQ (rig.controls.take(),
               juce::StringArray (KindControls::expected ("normal", Types::setNormal, V (V::normalTag, 1.0)),
                                  KindControls::expected ("pan", Types::setNormal, V (V::normalTag, 1.0))));
}

// A fraction of a zero side has no meaning, so the drag is dropped as a whole. One zero side is
// enough: with size 100 by 0 even the usable x is not sent.
TEST (GuiActionManagerEvents, ADragOverANodeWithoutWidthOrHeightRunsAndSendsNothing)
{
    for (auto size : {juce::Point<int> (0, 50), juce::Point<int> (100, 0), juce::Point<int> (0, 0)})
    {
        SCOPED_TRACE (size.toString());
        ActionRig rig;
        auto node = rig.node (nullptr, "<block onMouseDrag='drag' onMouseDragControlAddressOut='" +
                                           literal ("normal") + "'/>");
        node->setSize (size.x, size.y);
        rig.actions->dragNodeAt (*node, {0, 0});
        EXPECT_TRUE (rig.scripts().isEmpty());
        EXPECT_TRUE (rig.controls.take().isEmpty());
    }
}

// Handlers are matched by key code alone. Shift and A therefore runs the handler registered for
// "ctrl + A" as well as the one for "A", in the order they were registered.
TEST (GuiActionManagerEvents, KeyPressesRunEveryHandlerOfTheKeyCodeAndAreNeverConsumed)
{
    ActionRig rig;
    rig.actions->registerKeyPressHandler ("ctrl + A", "withCtrl");
    rig.actions->registerKeyPressHandler ("A", "plain");
    const juce::KeyPress pressed ('A', juce::ModifierKeys::shiftModifier, 0);

    EXPECT_FALSE (rig.actions->keyPressed (pressed, nullptr));
    // The argument describes the key actually pressed, shift included, not the text a handler was
    // registered with. A script can tell the modifiers apart from that.
    const auto argument = maquillage::GuiActionManager::quotedCallArguments (pressed.getTextDescription());
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:keyPressed|withCtrl" + argument,
                                                 "native:keyPressed|plain" + argument));
    // keyStateChanged answers with the flag it is given, unlike keyPressed, which returns false
    // even though two handlers ran.
    EXPECT_TRUE (rig.actions->keyStateChanged (true, nullptr));
    EXPECT_FALSE (rig.actions->keyStateChanged (false, nullptr));

    // A node reports a change of the modifier keys as key code 43.
    rig.actions->registerKeyPressHandler (juce::KeyPress (43).getTextDescription(), "modifiers");
    // This node is made without the rig and finds the manager through the shared instance, which
    // must be set before the notice.
    maquillage::GuiActionManager::setInstance (rig.actions.get());
    LayoutComponent node;
    node.modifierKeysChanged (juce::ModifierKeys (juce::ModifierKeys::shiftModifier));
    // Cleared before the rig goes away, so that the shared instance does not keep pointing at a
    // destroyed manager.
    maquillage::GuiActionManager::setInstance (nullptr);
    // The handler was registered without shift but is called with it, so the node has to pass on
    // the current modifiers along with the key code.
    const auto shifted = juce::KeyPress (43, juce::ModifierKeys::shiftModifier, 0).getTextDescription();
    EXPECT_EQ (rig.scripts(),
               juce::StringArray ("native:keyPressed|modifiers" +
                                  maquillage::GuiActionManager::quotedCallArguments (shifted)));
}

TEST (GuiActionManagerEvents, ResizesAndVisibilityChangesRunTheirScripts)
{
    ActionRig rig;
    auto node = rig.node (nullptr, "<block onResized='resized()' onVisibilityChanged='shown()'/>");
    // The manager hears of size and visibility changes as a component listener, and this test
    // connects it by hand.
    node->addComponentListener (rig.actions.get());

    // The node starts with no size, so this counts as a resize. The move that follows keeps the 10
    // by 10 size and must not add a second script call.
    node->setBounds (0, 0, 10, 10);
    node->setTopLeftPosition (5, 5);
    // A JUCE component starts out invisible, so this is a real change and is reported.
    node->setVisible (true);
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:componentMovedOrResized|resized()",
                                                 "native:componentVisibilityChanged|shown()"))
        << "a move alone runs nothing";
    // Ends the link made above before the node and the rig are destroyed.
    node->removeComponentListener (rig.actions.get());
}

// Attributes and addresses live on the node, so a widget with no node around it gives the manager
// nothing to run or send. The later parts cover a widget nested deeper in a node and a rig whose
// scripting has been reset.
TEST (GuiActionManagerEvents, WidgetsOutsideANodeDoNothingAndWithoutAContextOnlyTheCommandHappens)
{
    ActionRig rig;
    ChoosingButton looseButton;
    maquillage::StylableImageLinearSliderComponentHorizontal looseSlider;
    EditDouble looseEditor;
    rig.actions->buttonClicked (&looseButton);
    rig.actions->buttonValueChanged (&looseButton);
    rig.actions->sliderValueChanged (&looseSlider);
    rig.actions->textEditorTextChanged (looseEditor);
    rig.actions->textEditorReturnKeyPressed (looseEditor);
    EXPECT_TRUE (rig.controls.take().isEmpty());
    EXPECT_TRUE (rig.scripts().isEmpty());

    // An editor inside another widget reports its text changes for that widget's node.
    auto node = rig.node (nullptr, "<block onValueChanged='typed'/>");
    // An intermediate widget between the node and the editor. The manager has to look past the
    // editor's direct parent to find the node that holds onValueChanged.
    struct Holder : juce::Component, maquillage::ComponentAdditionalBehaviour
    {
        juce::String getTypeName() const override { return "holder"; }
    } holder;
    node->addAndMakeVisible (holder);
    holder.addAndMakeVisible (looseEditor);
    looseEditor.juce::TextEditor::setText ("a", juce::dontSendNotification);
    rig.actions->textEditorTextChanged (looseEditor);
    EXPECT_EQ (rig.scripts(), juce::StringArray ("native:textEditorTextChanged|typed('a');"));
    // The editor and the holder are locals that were only linked into the node, so they are
    // unlinked here, innermost first, before any of them is destroyed.
    holder.removeChildComponent (&looseEditor);
    node->removeChildComponent (&holder);

    // Without a script context the click still performs its command.
    rig.actions->resetScripting();
    auto clicked =
        rig.node (std::make_unique<ChoosingButton>(), "<button onClick='never()' controlAddress='logic'/>");
    rig.actions->buttonClicked (dynamic_cast<juce::Button*> (clicked->getComponent()));
    EXPECT_EQ (rig.controls.take(), juce::StringArray (KindControls::expected ("logic", Types::toggleLogic)));
    EXPECT_TRUE (rig.scripts().isEmpty());
}
