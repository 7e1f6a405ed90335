/*
 * Drives GuiActionManager with control states, take-over values and setting changes, and compares
 * the script calls that come out of it. States enter either directly through stateChanged or
 * through the rig's control centre, whose state-out thread delivers them later, so those tests
 * wait before they read the recorded scripts. An alias translator links a control's address to the
 * alias under which handlers are registered, and without one a state runs no handler. Most tests
 * record the script text; the last one runs real handlers in V8 to see how failing ones behave.
 */
#include "skin/tests/support/ActionRig.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/StateSkin.h"
#include "skin/tests/support/WidgetSkins.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/widgets/StylableImageLinearSliderComponent.h"

#include "control/ControlState.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using control::ControlState;
using control::ControlValue;
using maquillage::GuiActionManager;
using skin_testing::ActionRig;
using skin_testing::KindControls;
using skin_testing::StateSkin;

namespace
{
// The name picks only the address; the value keeps the tag the caller gave it, so each caller has
// to pair a kind's name with a value of that same kind.
ControlState stateOf (const char* name, const ControlValue& value)
{
    return ControlState (KindControls::address (KindControls::idOf (name)), value);
}

} // namespace

TEST (GuiActionManagerStates, HandlersAreCalledWithTheAliasAndTheValueOfEachKind)
{
    using V = ControlValue;
    // The spelling of the value depends on its kind: a real travels as quoted text, '0.25', while
    // a normal with the same number is a bare 0.25. A trigger has no value, so its call ends after
    // the alias.
    const std::pair<ControlState, juce::String> cases[] = {
        {stateOf ("logic", V (V::logicTag, true)), "onMode('logic', true);"},
        {stateOf ("real", V (V::realTag, 0.25)), "onMode('real', '0.25');"},
        {stateOf ("normal", V (V::normalTag, 0.25)), "onMode('normal', 0.25);"},
        {stateOf ("string", V (V::stringTag, "it's")), "onMode('string', 'it\\'s');"},
        {stateOf ("integer", V (V::integerTag, 3)), "onMode('integer', 3);"},
        {stateOf ("trigger", V (V::triggerTag)), "onMode('trigger');"},
    };
    ActionRig rig;

    for (auto& [state, script] : cases)
        rig.actions->registerCommandHandler (KindControls::nameOf (state.getAddress()), "onMode");

    juce::StringArray expected;

    for (auto& [state, script] : cases)
    {
        // Posting returns before the script has run, which is why the expected text is collected
        // here and compared after the wait below.
        rig.centre.postState (state);
        expected.add ("native:controlstateChanged|" + script);
    }

    // An idle script queue alone proves little, since a state may still be on its way from the
    // state-out thread; the count of entries shows that all six have arrived.
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            rig.actions->waitUntilIdle (5000);
            return rig.recording.log->entries().size() >= expected.size();
        }));
    EXPECT_EQ (rig.scripts(), expected) << "states from the state-out thread arrive in order";
}

TEST (GuiActionManagerStates, EveryTextSplicedIntoACallIsQuotedAsStringContent)
{
    using V = ControlValue;
    using S = settings::PropertyValue;
    // Both the alias and the value are escaped for a single-quoted script string. The alias a'b\c
    // becomes a\'b\\c, and in the value the double quote, the line break and the single quote each
    // gain a backslash form, so neither text can end its string early.
    EXPECT_EQ (GuiActionManager::stateHandlerCall ("f", "a'b\\c", V (V::stringTag, "x\"y\n')")),
               "f('a\\'b\\\\c', 'x\\\"y\\n\\')');");
    // A polar value and an empty value have no script form; the empty result means there is no
    // call to run.
    EXPECT_EQ (GuiActionManager::stateHandlerCall ("f", "a", V (V::polarTag, 0.5)), "");
    EXPECT_EQ (GuiActionManager::stateHandlerCall ("f", "a", V()), "");

    // Setting calls put the name in single quotes but a text value in double quotes, as in "abc".
    // Booleans and numbers stay bare, and a setting without a value gives no call.
    const std::pair<S, juce::String> settings[] = {
        {S (true), "f('n\\'s', true);"},
        {S (7), "f('n\\'s', 7);"},
        {S (0.5), "f('n\\'s', 0.5);"},
        {S ("abc"), "f('n\\'s', \"abc\");"},
        {S ("\"); evil(\""), "f('n\\'s', \"\\\"); evil(\\\"\");"},
        {S(), ""},
    };

    for (auto& [value, call] : settings)
        EXPECT_EQ (GuiActionManager::settingHandlerCall ("f", "n's", value), call) << value.toString();
}

TEST (GuiActionManagerStates, RefreshStatesAndStatesBeforeATranslatorAreDropped)
{
    ActionRig rig;
    rig.actions->registerCommandHandler ("logic", "onMode");
    auto flagged = stateOf ("logic", ControlValue (ControlValue::logicTag, true));
    // The flag marks the state as a refresh; the value itself would otherwise be one that runs
    // onMode.
    flagged.setFlags (ControlState::refreshFlag);

    // The same flagged state takes three ways in: a call on the test's thread, a call on another
    // thread, and the state-out thread. The join makes sure the second has been handed over before
    // the third is posted.
    rig.actions->stateChanged (flagged);
    std::thread ([&] { rig.actions->stateChanged (flagged); }).join();
    rig.centre.postState (flagged);
    EXPECT_TRUE (rig.settle().isEmpty()) << "every state before the marker was dropped";

    // This state carries no refresh flag, so the missing translator is what keeps its script from
    // running.
    rig.actions->setAliasTranslator (nullptr);
    rig.actions->stateChanged (stateOf ("logic", ControlValue (ControlValue::logicTag, true)));
    EXPECT_TRUE (rig.scripts().isEmpty());
}

TEST (GuiActionManagerStates, ABoundSliderShowsTheStateRunsItsScriptAndSendsNothing)
{
    // The slider has an outgoing control address as well as an incoming one. Without the outgoing
    // one, the check that no command is sent would pass for any behaviour.
    StateSkin skin ("<slider-horizontal id='level' controlAddress='normal' onValueChanged='moved' "
                    "onValueChangedControlAddressOut='normal' width='200' height='20'/>");
    ASSERT_EQ (skin.loaded, 0);
    auto* slider = skin.widget<maquillage::StylableImageLinearSliderComponentHorizontal> ("level");
    ASSERT_NE (slider, nullptr);

    skin.rig.centre.postState (stateOf ("normal", ControlValue (ControlValue::normalTag, 0.25)));
    // The state crosses threads, so the slider's value is polled, with a small tolerance for
    // floating-point conversion.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return std::abs (slider->getValue() - 0.25) < 1e-9; }));
    EXPECT_EQ (skin.rig.scripts(), juce::StringArray ("native:sliderValueChanged|moved(0.25, 'level' )"));
    EXPECT_TRUE (skin.rig.controls.take().isEmpty()) << "no command goes back";

    // A pending take-over shows the incoming value on the slider.
    skin.rig.actions->takeOverChanged (KindControls::address (KindControls::idOf ("normal")),
                                       ControlValue (ControlValue::normalTag, 0.75),
                                       ControlValue (ControlValue::normalTag, 0.25));
    // The take-over value is the first of the two values passed, 0.75, and not the 0.25 that the
    // slider already shows.
    EXPECT_DOUBLE_EQ (slider->getTakeOverValue(), 0.75);
}

TEST (GuiActionManagerStates, SettingHandlersAreCalledWithTheSettingsNameAndValue)
{
    skin_testing::TemporarySkinSettings settings;
    ActionRig rig;
    rig.actions->setSettingsManager (settings.manager.get());
    // Handlers are registered under a setting's name, while the values below are set by id. The
    // name reappears as the first argument of the call.
    rig.actions->registerSettingHandler ("skinTestLevel", "onLevel");
    rig.actions->registerSettingHandler ("Maquillage Internal Settings", "onText");

    settings.manager->setValue (skin_testing::SkinSettingsProvider::kProgramSettingId,
                                settings::PropertyValue (7));
    settings.manager->setValue (skin_testing::SkinSettingsProvider::kInternalSettingsId,
                                settings::PropertyValue ("abc'); evil('"));
    EXPECT_EQ (rig.scripts(),
               juce::StringArray ("native:settingChanged|onLevel('skinTestLevel', 7);",
                                  "native:settingChanged|onText('Maquillage Internal Settings', "
                                  "\"abc\\'); evil(\\'\");"))
        << "a string setting is data, not code";
    rig.actions->setSettingsManager (nullptr);
}

TEST (GuiActionManagerStates, TheStateThreadComesWithTheFirstQueuedStateAndStopsWithTheManager)
{
    ActionRig rig;
    EXPECT_EQ (GuiActionManager().getStateThread(), nullptr) << "a manager that was sent no state has none";

    // The pointer is used only while the manager lives; nothing may touch it after the reset
    // below.
    const auto* thread = rig.actions->getStateThread();
    ASSERT_NE (thread, nullptr) << "the rig's marker state came from the state-out thread";
    EXPECT_EQ (thread->getThreadName(), "GuiActionManager::stateChangeThread");
    EXPECT_TRUE (thread->isThreadRunning());

    // The measured span covers the whole destructor, so a state thread that does not stop promptly
    // shows up as a missed deadline.
    const auto start = std::chrono::steady_clock::now();
    rig.actions.reset();
    EXPECT_LT (std::chrono::steady_clock::now() - start,
               testing_support::scaledDeadline (std::chrono::milliseconds (5000)));
}

TEST (GuiActionManagerStates, ManyStatesFromTheStateOutThreadAreAllDeliveredInOrderWhileTranslatorsChange)
{
    constexpr int count = 100000;
    ActionRig rig;
    skin_testing::KindAliases other;
    rig.actions->registerCommandHandler ("integer", "onCount");
    std::thread producer (
        [&]
        {
            // Counting starts at 1 so that no posted value equals the announced 0, which the
            // filter below takes out.
            for (int i = 1; i <= count; ++i)
                rig.centre.postState (stateOf ("integer", ControlValue (ControlValue::integerTag, i)));
        });

    // Each new translator has every state announced again: the control's own value, 0, comes in between.
    for (int swap = 0; swap < 20; ++swap)
    {
        // Even rounds install the other aliases and odd rounds the rig's own, so round 19 ends on
        // the rig's. Keep the number of rounds even: the other aliases are declared after the rig
        // and are destroyed before it.
        rig.actions->setAliasTranslator (swap % 2 == 0 ? &other : &rig.aliases);
        testing_support::drainMessages();
    }

    const juce::String announced ("native:controlstateChanged|onCount('integer', 0);");
    const auto posted = [&]
    {
        // Works on a copy of the log and removes all the announcements, whose number depends on
        // timing, leaving just the producer's states.
        auto entries = rig.recording.log->entries();
        entries.removeString (announced);
        return entries;
    };
    // This check must not return early: leaving the test before the join would destroy a joinable
    // std::thread, which terminates the process. The ASSERT checks therefore come after the join.
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return posted().size() >= count; }, std::chrono::seconds (120)));
    producer.join();
    rig.actions->waitUntilIdle (5000);
    const auto scripts = posted();
    ASSERT_EQ (scripts.size(), count);

    // Samples the list instead of comparing all entries. Index 997 must hold the value 998, so
    // with the exact count checked above, a lost or swapped state shifts or disturbs what the
    // samples see.
    for (int i = 0; i < count; i += 997)
        ASSERT_EQ (scripts[i],
                   "native:controlstateChanged|onCount('integer', " + juce::String (i + 1) + ");");
}

TEST (GuiActionManagerStates, AHandlerThatIsNoFunctionFailsInTheEngineAndTheOthersStillRun)
{
    skin_testing::V8Scripts scripts (true);
    skin_testing::KindAliases aliases;
    scripts.actions.setAliasTranslator (&aliases);
    // The handler joins alias and value, so one call with true adds "logictrue" to the list.
    scripts.run ("var seen = []; function first (a, v) { seen.push (a + v); } var notAFunction = 3;");
    // The two bad handlers sit between two registrations of the good one. The second "logictrue"
    // shows that delivery went on past both failures, and that a handler registered twice runs
    // twice.
    for (auto* handler : {"first", "notAFunction", "missing", "first"})
        scripts.actions.registerCommandHandler ("logic", handler);

    scripts.actions.stateChanged (stateOf ("logic", ControlValue (ControlValue::logicTag, true)));
    EXPECT_EQ (scripts.run ("seen.join (',')"), "logictrue,logictrue");
    EXPECT_TRUE (scripts.consoleShows ("notAFunction is not a function"));
    EXPECT_TRUE (scripts.consoleShows ("missing is not defined"));
    // The aliases are declared after the scripts and are destroyed first, so the manager has to
    // let go of them here.
    scripts.actions.setAliasTranslator (nullptr);
}
