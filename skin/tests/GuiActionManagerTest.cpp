#include "skin/tests/support/RecordingScriptEngine.h"

#include "skin/layout/DeveloperConsole.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::GuiActionManager;

TEST (GuiActionManager, ScriptsRunOnlyOnceAContextIsAskedForAndThenInOrder)
{
    skin_testing::ScopedRecordingEngine recording;
    recording.log->answers["1 + 1"] = "2";
    GuiActionManager actions;

    juce::String result ("untouched");
    EXPECT_EQ (actions.executeScript ("1 + 1", result, "early", 0, true), GuiActionManager::noContext);
    EXPECT_EQ (result, "untouched");
    EXPECT_FALSE (actions.hasContext());

    actions.executeSkinScript ("var a = 1;", "application");
    EXPECT_TRUE (actions.hasContext()) << "asked for: later scripts queue behind its making";
    EXPECT_EQ (actions.executeScript ("1 + 1", result, "onLoad", 0, true), GuiActionManager::finished);
    EXPECT_EQ (result, "2");
    EXPECT_EQ (actions.executeScript ("later()", result, "", 0, false), GuiActionManager::queued);
    ASSERT_TRUE (actions.waitUntilIdle (5000));

    EXPECT_EQ (recording.log->entries(),
               juce::StringArray ("application|var a = 1;", "native:onLoad|1 + 1", "native|later()"));
    EXPECT_EQ (recording.log->contextsMade, 1);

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
    EXPECT_TRUE (
        testing_support::waitUntil ([console] { return console->getText().contains ("Filename: broken"); }))
        << console->getText();
    EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffff0000));

    recording.log->clear();
    juce::String result ("kept");
    const auto timer = actions.executeScript ("late()", result, "delayed", 20, true);
    EXPECT_GE (timer, 0);
    EXPECT_EQ (result, "kept");
    EXPECT_TRUE (recording.log->scripts().isEmpty()) << "it waits for its timer";
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return recording.log->entries().contains ("native:timerCallback|late()"); }));
}

TEST (GuiActionManager, WithoutAnEngineScriptsFinishWithNoResult)
{
    GuiActionManager actions;
    actions.executeSkinScript ("var a = 1;", "application");
    juce::String result ("kept");
    EXPECT_EQ (actions.executeScript ("a", result, "x", 0, true), GuiActionManager::finished);
    EXPECT_TRUE (result.isEmpty()) << "no engine ran it: its result is empty";
}
