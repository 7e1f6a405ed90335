/*
 * Tests GuiActionManager's own bookkeeping: its script queue and context, commands and handlers
 * held back until an alias translator arrives, handler tables, and clean-up. Scripts run in order
 * on a queue that exists once a skin script has asked for a context, so tests wait for it to be
 * idle before they read the recording. Commands and handlers given by alias are kept until
 * setAliasTranslator can turn the alias into an address. Resetting the scripting empties the
 * handler tables, and destroying the manager takes it out of the listener lists it joined.
 */
#include "skin/tests/support/RecordingScriptEngine.h"

#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/V8Scripts.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/DeveloperConsole.h"

#include "control/ControlAction.h"
#include "control/tests/support/GroupedControls.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::GuiActionManager;

TEST (GuiActionManager, ScriptsRunOnlyOnceAContextIsAskedForAndThenInOrder)
{
    skin_testing::ScopedRecordingEngine recording;
    // The recording engine evaluates nothing; it logs each script and returns the answer stored
    // for that exact text.
    recording.log->answers["1 + 1"] = "2";
    GuiActionManager actions;

    juce::String result ("untouched");
    // The refusal must leave the caller's result alone, and a plain executeScript must not bring a
    // context into being, as the check two lines down shows.
    EXPECT_EQ (actions.executeScript ("1 + 1", result, "early", 0, true), GuiActionManager::noContext);
    EXPECT_EQ (result, "untouched");
    EXPECT_FALSE (actions.hasContext());

    // A skin script is what asks for the context. It is queued ahead of the next script, so the
    // waiting call below can rely on the variable's script having run first.
    actions.executeSkinScript ("var a = 1;", "application");
    EXPECT_TRUE (actions.hasContext()) << "asked for: later scripts queue behind its making";
    // The last argument makes the call wait, which is why the answer is in result when it returns.
    // With false, as in the next call, it returns queued and the script runs later.
    EXPECT_EQ (actions.executeScript ("1 + 1", result, "onLoad", 0, true), GuiActionManager::finished);
    EXPECT_EQ (result, "2");
    EXPECT_EQ (actions.executeScript ("later()", result, "", 0, false), GuiActionManager::queued);
    ASSERT_TRUE (actions.waitUntilIdle (5000));

    // Skin scripts are logged under their plain name, the others under "native:" and their name.
    // An empty name leaves just "native", without the colon.
    EXPECT_EQ (recording.log->entries(),
               juce::StringArray ("application|var a = 1;", "native:onLoad|1 + 1", "native|later()"));
    EXPECT_EQ (recording.log->contextsMade, 1);

    // The context is disposed of on the queue too, hence the second wait before the count is read.
    // Afterwards the manager is back in its first state and refuses scripts until a context is
    // asked for again.
    actions.resetScripting();
    ASSERT_TRUE (actions.waitUntilIdle (5000));
    EXPECT_EQ (recording.log->contextsDisposed, 1);
    EXPECT_EQ (actions.executeScript ("1 + 1", result, "after", 0, true), GuiActionManager::noContext);
}

TEST (GuiActionManager, ScriptErrorsAreLoggedAndDelayedScriptsWaitForTheirTimer)
{
    skin_testing::ScopedRecordingEngine recording;
    auto* console = maquillage::DeveloperConsole::getInstance();
    console->clear();
    GuiActionManager actions;
    actions.executeSkinScript ("throw 'boom'", "broken");
    ASSERT_TRUE (actions.waitUntilIdle (5000));
    // The error reaches the console after the script queue is idle, so its text is polled for.
    EXPECT_TRUE (
        testing_support::waitUntil ([console] { return console->getText().contains ("Filename: broken"); }))
        << console->getText();
    EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffff0000));

    recording.log->clear();
    juce::String result ("kept");
    // With a delay the wait flag has no effect: the call returns a timer number of 0 or more at
    // once, and result stays "kept".
    const auto timer = actions.executeScript ("late()", result, "delayed", 20, true);
    EXPECT_GE (timer, 0);
    EXPECT_EQ (result, "kept");
    EXPECT_TRUE (recording.log->scripts().isEmpty()) << "it waits for its timer";
    // When the timer fires, the script is logged as "timerCallback" and not under the name
    // "delayed" it was given.
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return recording.log->entries().contains ("native:timerCallback|late()"); }));
}

TEST (GuiActionManager, WithoutAnEngineScriptsFinishWithNoResult)
{
    // No recording engine is installed in this test. The scripts still count as finished, which
    // differs from noContext: there the result stays untouched, here it is emptied.
    GuiActionManager actions;
    actions.executeSkinScript ("var a = 1;", "application");
    juce::String result ("kept");
    EXPECT_EQ (actions.executeScript ("a", result, "x", 0, true), GuiActionManager::finished);
    EXPECT_TRUE (result.isEmpty()) << "no engine ran it: its result is empty";
}

namespace
{
/** Aliases "a" … "e" for the pads of device 1, Play A to Quiet, and nothing else. */
struct PadAliases : skin_testing::TableAliases
{
    // Letters and ids are paired by position: a is 10, b is 11, c is 12, d is 20 and e is 21. The
    // expected commands further down use these ids, so changing the order here changes them as
    // well.
    PadAliases()
    {
        const uint32_t ids[] = {10, 11, 12, 20, 21};

        for (int i = 0; i < 5; ++i)
            addAlias (juce::String::charToString (static_cast<juce::juce_wchar> ('a' + i)),
                      control_testing::GroupedPads::address (1, ids[i]));
    }
};

// Gives address, action type and argument, separated by spaces. The expected texts are put
// together in the same form, so both must change together.
juce::String describe (const control::ControlCommand& command)
{
    return command.getAddress().toString() + " " +
           control::ControlAction::typeName (command.getAction().getType()) + " " +
           command.getAction().getArgument().toString();
}
} // namespace

TEST (GuiActionManager, CommandsBeforeATranslatorArePerformedByKindWhenOneIsInstalled)
{
    control_testing::GroupedCentre grouped;
    GuiActionManager actions;
    PadAliases aliases;

    // No translator is installed yet, so these calls can only be remembered. Their order is
    // deliberately unlike the order in which they are performed later.
    actions.dispatchNormalControl ("a", 1.7);
    actions.dispatchAppControl ("e");
    actions.dispatchTriggerControl ("b");
    actions.dispatchRealControl ("c", 2.5);
    actions.dispatchIntegerControl ("d", 7);
    actions.dispatchStringControl ("a", "text");
    actions.dispatchLogicControl ("b", true);
    actions.dispatchLogicControl ("a", false);
    // A toggle depends on the control's current state and is not kept: nine commands are issued
    // here, and eight are expected below.
    actions.toggleLogicControl ("a");
    actions.registerCommandHandler ("a", "onA");
    actions.registerCommandHandler ("unknown", "onUnknown");
    EXPECT_TRUE (grouped.pads1.applied.empty());
    // The handler waits under its alias, since there is no address yet to file it under.
    EXPECT_EQ (actions.getPendingCommandHandlers ("a"), juce::StringArray ("onA"));

    // Installing the translator performs the remembered commands and files the handlers whose
    // alias it knows. The second call, with the same translator, must repeat neither the commands
    // nor the request for states.
    actions.setAliasTranslator (&aliases);
    actions.setAliasTranslator (&aliases);
    EXPECT_EQ (actions.getStateRequestCount(), 1) << "the same translator twice announces once";

    juce::StringArray performed;
    for (auto& applied : grouped.pads1.applied)
        performed.add (describe (applied.command));

    using V = control::ControlValue;
    // The order is by kind: logic, string, integer, real, trigger, normal, then the app control,
    // which arrives as a Trigger. Within logic, a comes before b although b was dispatched first.
    // The 1.7 sent to a arrives as 1.0, the upper end of a normal value.
    const std::tuple<uint32_t, const char*, V> expected[] = {
        {10, "SetLogic", V (V::logicTag, false)},    {11, "SetLogic", V (V::logicTag, true)},
        {10, "SetString", V (V::stringTag, "text")}, {20, "SetInteger", V (V::integerTag, 7)},
        {12, "SetReal", V (V::realTag, 2.5)},        {11, "Trigger", V()},
        {10, "SetNormal", V (V::normalTag, 1.0)},    {21, "Trigger", V()}};
    juce::StringArray wanted;

    for (auto& [id, type, value] : expected)
        wanted.add (control_testing::GroupedPads::address (1, id).toString() + " " + type + " " +
                    value.toString());

    EXPECT_EQ (performed, wanted) << "ToggleLogic issued before the translator is lost";

    // A resolved handler moves from the waiting list to the table for its address. An alias the
    // translator does not know stays waiting, so a later translator can still resolve it.
    EXPECT_EQ (actions.getCommandHandlers (control_testing::GroupedPads::address (1, 10)),
               juce::StringArray ("onA"));
    EXPECT_TRUE (actions.getPendingCommandHandlers ("a").isEmpty());
    EXPECT_EQ (actions.getPendingCommandHandlers ("unknown"), juce::StringArray ("onUnknown"));
    // The aliases are declared after the manager and so are destroyed before it; the manager must
    // not keep pointing at them.
    actions.setAliasTranslator (nullptr);
}

TEST (GuiActionManager, HandlerTablesKeepOrderMatchAndDeferDuringADelivery)
{
    PadAliases aliases;
    GuiActionManager actions;
    actions.setAliasTranslator (&aliases);
    const auto playA = control_testing::GroupedPads::address (1, 10);

    // (Un)registrations during a delivery reach the table later, on the message thread, in order.
    actions.registerCommandHandler ("a", "first");
    // Stands in for a delivery in progress, during which the table must not change under the loop
    // that walks it.
    actions.setDeliveringCommandHandlers (true);
    actions.registerCommandHandler ("a", "second");
    actions.unregisterCommandHandler ("a", "first");
    EXPECT_EQ (actions.getCommandHandlers (playA), juce::StringArray ("first"));
    actions.setDeliveringCommandHandlers (false);
    // Both held-back changes are applied in the order they were made: "second" is added, then
    // "first" is removed, which leaves "second" alone.
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return actions.getCommandHandlers (playA) == juce::StringArray ("second"); }));

    // Key presses: one range per key code; unregistering needs the full key press.
    actions.registerKeyPressHandler ("ctrl + A", "withCtrl");
    actions.registerKeyPressHandler ("A", "plain");
    actions.registerKeyPressHandler ("A", "plain");
    actions.registerKeyPressHandler ("not a key at all", "never");
    // The lookup goes by key code and ignores modifiers, so a plain A also finds the handler for
    // ctrl + A. Registering the same handler twice keeps both entries, and the text that names no
    // key adds nothing here.
    EXPECT_EQ (actions.getKeyPressHandlers (juce::KeyPress ('A')),
               juce::StringArray ("withCtrl", "plain", "plain"));
    // Nothing is removed, because "withCtrl" was registered for ctrl + A and the modifiers have to
    // match. The next call does match, and takes out both "plain" entries at once.
    actions.unregisterKeyPressHandler ("A", "withCtrl");
    actions.unregisterKeyPressHandler ("A", "plain");
    EXPECT_EQ (actions.getKeyPressHandlers (juce::KeyPress ('A')), juce::StringArray ("withCtrl"));

    // No settings manager is installed here; the handler table works by name alone.
    actions.registerSettingHandler ("level", "one");
    actions.registerSettingHandler ("level", "two");
    actions.unregisterSettingHandler ("level", "one");
    EXPECT_EQ (actions.getSettingHandlers ("level"), juce::StringArray ("two"));

    // Two selection handlers on one source: listening until the last one goes.
    const juce::String uri ("data://scriptSelectionTest");
    auto* source = maquillage::DataSourceRegistry::getInstance().getDataSource (uri);
    ASSERT_NE (source, nullptr);
    // The manager listens to a source as long as one handler for it is left. After h1 goes, h2
    // still needs the selection changes, and only the removal of h2 ends the listening.
    actions.registerDatasourceSelectionHandler (uri, "h1");
    actions.registerDatasourceSelectionHandler (uri, "h2");
    actions.unregisterDatasourceSelectionHandler (uri, "h1");
    EXPECT_TRUE (source->hasListener (&actions));
    actions.unregisterDatasourceSelectionHandler (uri, "h2");
    EXPECT_FALSE (source->hasListener (&actions));

    // One reset has to clear the command, key press and setting tables together, since their
    // entries name functions of the context that is going away.
    actions.resetScripting();
    EXPECT_TRUE (actions.getCommandHandlers (playA).isEmpty());
    EXPECT_TRUE (actions.getKeyPressHandlers (juce::KeyPress ('A')).isEmpty());
    EXPECT_TRUE (actions.getSettingHandlers ("level").isEmpty());
    actions.setAliasTranslator (nullptr);
}

TEST (GuiActionManager, LayoutServicesWithoutALayoutManagerAnswerFalse)
{
    GuiActionManager actions;
    // The calls are wrapped so that they run in the loop below, each beside the name that is
    // reported when it fails. Some pass a null component, so the missing layout manager has to be
    // noticed before the component is used.
    const std::pair<const char*, std::function<bool()>> services[] = {
        {"updateComponentLayout", [&] { return actions.updateComponentLayout (nullptr, false); }},
        {"updateLayoutById", [&] { return actions.updateLayoutById ("x", false); }},
        {"setComponentVisible", [&] { return actions.setComponentVisible (nullptr, true, false); }},
        {"preventLayoutUpdate", [&] { return actions.preventLayoutUpdate (true); }},
        {"preventComponentMotion", [&] { return actions.preventComponentMotion (true); }},
        {"hasClass", [&] { return actions.hasClass ("x", "c"); }},
        {"setTemplateArgument", [&] { return actions.setTemplateArgument ("x", "k", "v"); }},
        {"invokeMethod", [&] { return actions.invokeMethod ("x", "m", "", true); }},
        {"addClass", [&] { return actions.addClass ("x", "c", true, false); }},
        {"removeClass", [&] { return actions.removeClass ("x", "c", true, false); }},
        {"modifyClasses", [&] { return actions.modifyClasses ("x", "c", "d", true, false); }},
        {"editStyleClass", [&] { return actions.editStyleClass ("c", "width", "1"); }},
        {"appendChild", [&] { return actions.appendChild ("x", "<block/>"); }},
        {"removeChild", [&] { return actions.removeChild ("x", 0); }},
        {"removeAllChildren", [&] { return actions.removeAllChildren ("x", 0); }},
        {"moveComponent", [&] { return actions.moveComponent ("x", "y", "", ""); }},
        {"isMouseOver", [&] { return actions.isMouseOver ("x"); }},
        {"switchCase", [&] { return actions.switchCase ("s", "c"); }},
        {"getAnswerFromRequest", [&] { return actions.getAnswerFromRequest ("r", "a"); }},
    };

    for (auto& [name, call] : services)
    {
        SCOPED_TRACE (name);
        EXPECT_FALSE (call());
    }
}

TEST (GuiActionManager, TheDestructorLeavesEveryListenerListAndClearsTheInstance)
{
    skin_testing::TemporarySkinSettings settings;
    const juce::String uri ("data://scriptDestructionTest");
    auto* source = maquillage::DataSourceRegistry::getInstance().getDataSource (uri);
    // The count is compared with its value before the test, so managers that live elsewhere do not
    // matter.
    const auto before = GuiActionManager::getInstanceCount();
    auto actions = std::make_unique<GuiActionManager>();
    EXPECT_EQ (GuiActionManager::getInstanceCount(), before + 1);
    // The manager is made the current instance so that its destructor has something to clear;
    // otherwise a null instance at the end would prove nothing.
    GuiActionManager::setInstance (actions.get());
    actions->setSettingsManager (settings.manager.get());
    actions->registerDatasourceSelectionHandler (uri, "h");
    EXPECT_TRUE (settings.manager->hasListener (actions.get()));
    EXPECT_TRUE (source->hasListener (actions.get()));

    // Both base pointers are taken while the manager is alive, because converting the pointer
    // after its destruction would not be valid. Afterwards they serve just as addresses to look up
    // in the listener lists and are not followed.
    const settings::SettingsListener* asSettingsListener = actions.get();
    const maquillage::DataSourceListener* asSourceListener = actions.get();
    actions.reset();
    EXPECT_EQ (GuiActionManager::getInstance(), nullptr);
    EXPECT_EQ (GuiActionManager::getInstanceCount(), before);
    EXPECT_FALSE (settings.manager->hasListener (asSettingsListener));
    EXPECT_FALSE (source->hasListener (asSourceListener));
}
