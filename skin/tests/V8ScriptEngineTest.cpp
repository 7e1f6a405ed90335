/*
 * Runs real scripts on V8 through the action manager and checks their results, return codes and
 * console output. Scripts run on a thread of their own while the tests stay on the message thread,
 * so a test either runs a script synchronously or waits for idleness or console text before it
 * looks. A context has to exist before any script can answer; it is made directly or by running a
 * skin script. Some tests use a bare manager, others a layout manager that has loaded a small
 * in-memory skin, and one swaps in an engine that can report its heap.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/SkinWidgets.h"
#include "skin/tests/support/V8Scripts.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/script/ScriptFunctionTable.h"
#include "skin/script/V8ScriptEngine.h"
#include "skin/tree/GuiActionManager.h"

#include "control/tests/support/GroupedControls.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>

using maquillage::DeveloperConsole;
using maquillage::GuiActionManager;

using skin_testing::V8Scripts;

namespace
{
/** A layout manager over V8 that has loaded a skin whose head script, script file and onLoad scripts
    note their runs in "order". Message thread. */
struct NotingSkin
{
    // Widgets are registered and the manager initialised before the skin is loaded. The outcome
    // goes into a flag because gtest's fatal assertions can't be used in a constructor; each test
    // asserts on it first.
    NotingSkin()
    {
        DeveloperConsole::getInstance()->setAutoShow (false);
        skin_testing::registerTestWidgets (manager);
        manager.initialise (nullptr, nullptr, -1, -1, false, true);
        // The wait only happens after a successful load, answered by 0, and lets scripts still
        // queued finish, so that "order" is complete when a test reads it.
        loaded =
            manager.loadSkin (&source, -1, true, true, true, nullptr) == 0 && actions().waitUntilIdle (30000);
    }

    GuiActionManager& actions() { return *manager.getGuiActionManager(); }

    maquillage::LayoutManager manager;
    // Traced through: the head script starts "order" with the platform's name, lib.js adds "lib",
    // then the inner block's onLoad runs before the body's, giving "linux,lib,inner,body". The
    // first entry relies on operating_system being defined before any skin script runs.
    skin_testing::MemorySkinSource source{
        "",
        {{"manifest.xml", "<application/>"},
         {"application.xml", R"xml(<application>
  <head><script>var order = [operating_system]; function note (what) { order.push (what); }</script>
    <script source="lib.js"/></head>
  <body onLoad="note('body')"><block id="inner" onLoad="note('inner')"/></body>
</application>)xml"},
         {"lib.js", "note('lib'); function fromLib() { return 'lib answers'; }"}}};
    bool loaded = false;
};

/** An engine that answers the script "usedHeap" with the isolate's used heap after a full collection. */
struct HeapReadingEngine : maquillage::V8ScriptEngine
{
    using V8ScriptEngine::V8ScriptEngine;

    // Other scripts go to the base engine unchanged. The number travels back as text, like any
    // script's result, and is parsed by the test.
    bool execute (const juce::String& script, const juce::String& sourceName, juce::String& result,
                  maquillage::ScriptError& error) override
    {
        if (script.trim() != "usedHeap")
            return V8ScriptEngine::execute (script, sourceName, result, error);

        // Asks V8 for a full collection first, so the figure counts objects that are still held
        // and not garbage waiting to be collected.
        getIsolate()->LowMemoryNotification();
        v8::HeapStatistics statistics;
        getIsolate()->GetHeapStatistics (&statistics);
        result = juce::String (static_cast<juce::int64> (statistics.used_heap_size()));
        return true;
    }
};

/** Installs the process's engine factory for its life. */
struct ScopedEngineFactory
{
    // Has to be constructed before the manager that should use the factory, and so is destroyed
    // after it.
    explicit ScopedEngineFactory (GuiActionManager::EngineFactory factory)
    {
        GuiActionManager::setEngineFactory (std::move (factory));
    }

    ~ScopedEngineFactory() { GuiActionManager::setEngineFactory (nullptr); }
};
} // namespace

TEST (V8ScriptEngine, ScriptsAnswerOnlyWithAContextAndDelayedOnesRunOnceUnderTheirTimer)
{
    V8Scripts scripts;
    // Starts at a number the test never expects, so a run that failed to set the code would show.
    int code = 99;

    // Without a context the result string is left as the caller filled it, here with "kept".
    EXPECT_EQ (scripts.run ("1+2", &code, "kept"), "kept");
    EXPECT_EQ (code, GuiActionManager::noContext);
    juce::String result;
    // The fourth argument is the delay and the last says whether the caller waits. Without a
    // context even a delayed script is refused, and "early" must never reach the console.
    EXPECT_EQ (scripts.actions.executeScript ("log('early')", result, "", 10, false),
               GuiActionManager::noContext)
        << "no timer without a context";

    scripts.actions.makeContext();
    EXPECT_EQ (scripts.run ("1+2", &code), "3");
    EXPECT_EQ (code, GuiActionManager::finished);
    // A function declaration has no value, so the run finishes but leaves the result as it was.
    // The next line calls the function, showing that declarations last from run to run.
    EXPECT_EQ (scripts.run ("function declared() { return 1; }", &code, "as it was"), "as it was");
    EXPECT_EQ (scripts.run ("declared() + 1"), "2");

    // Ids count from 0 and are never reused; any non-zero delay, a negative one too, makes a timer.
    EXPECT_EQ (scripts.actions.executeScript ("log('fired')", result, "", 20, false), 0);
    // The error thrown by this timer is what brings the "native:timerCallback" file name into the
    // console.
    EXPECT_EQ (scripts.actions.executeScript ("throw 'late'", result, "", -5, false), 1);
    const auto cleared = scripts.actions.executeScript ("log('cleared')", result, "", 20, false);
    EXPECT_EQ (cleared, 2);
    scripts.actions.clearTimeout (cleared);
    EXPECT_TRUE (scripts.consoleShows ("Filename: native:timerCallback\n")) << scripts.console->getText();
    EXPECT_TRUE (scripts.consoleShows ("fired\n"));
    // Waits well beyond the delay of 20, so that a second firing or the cleared timer would have
    // had time to show up.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_TRUE (scripts.actions.waitUntilIdle (5000));
    const auto text = scripts.console->getText();
    // Equal first and last positions mean a single occurrence; that it occurs at all was
    // established above.
    EXPECT_EQ (text.indexOf ("fired"), text.lastIndexOf ("fired")) << "once";
    EXPECT_FALSE (text.contains ("cleared"));
    EXPECT_FALSE (text.contains ("early"));
    // Two timers have fired and one was cleared, yet the next id is 3 and not a freed one.
    EXPECT_EQ (scripts.actions.executeScript ("1", result, "", 20, false), 3);

    // Asynchronous scripts answer 1 and run under "native" or "native:" and their name.
    EXPECT_EQ (scripts.actions.executeScript ("throw 'a'", result, "", 0, false), GuiActionManager::queued);
    EXPECT_EQ (scripts.actions.executeScript ("throw 'b'", result, "clicked", 0, false),
               GuiActionManager::queued);
    EXPECT_TRUE (scripts.consoleShows ("Filename: native\n"));
    EXPECT_TRUE (scripts.consoleShows ("Filename: native:clicked\n"));
}

TEST (V8ScriptEngine, ErrorsAreReportedAsTwoEntriesAtTheErrorLevel)
{
    struct Case
    {
        // "first" is the text of the first console entry; "exception" and "source" go into the
        // second, source being the failing line alone and not the whole script.
        const char* name;
        const char* script;
        const char* first;
        const char* exception;
        const char* source;
    };

    const Case cases[] = {
        {"syntax error", "1 + * 2", "Script error:SyntaxError: Unexpected token '*'\n",
         "SyntaxError: Unexpected token '*'", "1 + * 2"},
        {"throw", "var a = 1;\nthrow 'boom';", "boom", "boom", "throw 'boom';"},
        {"reference error", "missing()", "ReferenceError: missing is not defined",
         "ReferenceError: missing is not defined", "missing()"},
    };

    V8Scripts scripts;
    scripts.actions.makeContext();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        scripts.console->clear();
        int code = 99;
        EXPECT_EQ (scripts.run (c.script, &code, "before"), "") << "a failing script leaves no result";
        EXPECT_EQ (code, GuiActionManager::finished);

        const auto line = juce::String (c.script).containsChar ('\n') ? 2 : 1;
        const auto detail = "Filename: native:t\n Line: " + juce::String (line) +
                            "\n Exception: " + c.exception + "\n Source:" + c.source + "\n \n";
        // Waits for the later of the two entries, so both are there when the full text is
        // compared.
        ASSERT_TRUE (scripts.consoleShows (detail)) << scripts.console->getText();
        EXPECT_EQ (scripts.console->getText(), juce::String (c.first) + "\n" + detail);
        EXPECT_EQ (scripts.console->getLineColour (0), juce::Colour (0xffff0000));
    }
}

TEST (V8ScriptEngine, ASkinScriptBuildsTheContextFirstAndReloadsListEachFunctionOnce)
{
    V8Scripts scripts;

    for (int load = 0; load < 2; ++load)
    {
        SCOPED_TRACE (load);
        // No context is made beforehand: the skin script has to build it, with the native
        // functions already in place when its first line runs.
        scripts.actions.executeSkinScript ("var kind = typeof dispatchTriggerControl;", "application");
        EXPECT_EQ (scripts.run ("kind"), "function");

        // Read after each build. A table that was added to on every load would hold 148 rows the
        // second time.
        const auto table = maquillage::ScriptFunctionTable::get();
        juce::StringArray names;

        for (auto& row : table)
            names.add (row.name);

        EXPECT_EQ (names.size(), 74);
        // Compares with case and keeps the first of each name, so an unchanged count means there
        // were no repeats and the positions still hold.
        names.removeDuplicates (false);
        EXPECT_EQ (names.size(), 74) << "each function once";
        EXPECT_EQ (names[0], "help");
        EXPECT_EQ (names[73], "setComponentsActive");

        // Two disposals in a row are harmless, and requests answer -1 until the next build.
        scripts.actions.resetScripting();
        scripts.actions.resetScripting();
        int code = 0;
        scripts.run ("1", &code);
        EXPECT_EQ (code, GuiActionManager::noContext);
    }
}

// "first" is only assigned after 300 ms of busy looping. Had the synchronous script overtaken it,
// the name would have been undefined and the result empty.
TEST (V8ScriptEngine, ASynchronousRunBehindALongAsynchronousOneReturnsAfterBoth)
{
    V8Scripts scripts;
    scripts.actions.makeContext();
    juce::String ignored;
    scripts.actions.executeScript (
        "var t0 = Date.now(); while (Date.now() - t0 < 300) {} var first = 'done';", ignored, "", 0, false);
    EXPECT_EQ (scripts.run ("first + ' then second'"), "done then second");
}

TEST (V8ScriptEngine, ARunawayScriptIsEndedForTheWaiterAndByResetAndDestruction)
{
    V8Scripts scripts;
    // In milliseconds: the limit of 200 in the next test is reported as 0.2 s.
    scripts.actions.setSynchronousTimeout (300);
    scripts.actions.makeContext();

    int code = 99;
    // A stopped run looks to its caller like one without a context: same code, result untouched.
    // The engine and its context stay usable, as the next run shows.
    EXPECT_EQ (scripts.run ("for (;;) {}", &code, "kept"), "kept");
    EXPECT_EQ (code, GuiActionManager::noContext);
    EXPECT_TRUE (scripts.consoleShows ("was stopped"));
    EXPECT_EQ (scripts.console->getLineColour (0), juce::Colour (0xffff0000));
    EXPECT_EQ (scripts.run ("6 * 7"), "42") << "the engine goes on";

    // A runaway behind which the waiter's script is queued: the waiter's script runs once it is stopped.
    juce::String ignored;
    // Nobody waits for this one, so it is the time limit that has to end it before the script
    // queued behind it can run.
    scripts.actions.executeScript ("for (;;) {}", ignored, "", 0, false);
    EXPECT_EQ (scripts.run ("'behind'", &code), "behind");
    EXPECT_EQ (code, GuiActionManager::finished);
    EXPECT_EQ (scripts.run ("'next'"), "next");

    // Reset and destruction end a running script before disposing of the engine.
    scripts.actions.executeScript ("for (;;) {}", ignored, "", 0, false);
    // Called while the endless script may still be running; the manager must become idle
    // afterwards.
    scripts.actions.resetScripting();
    EXPECT_TRUE (scripts.actions.waitUntilIdle (5000));

    // Built by hand because it has to be destroyed in the middle of a script. The check is that
    // the destructor returns: one that waited for the endless loop to finish would hang the test.
    auto doomed = std::make_unique<GuiActionManager>();
    doomed->setDefaultEngineFactory ([] (GuiActionManager& manager)
                                     { return std::make_unique<maquillage::V8ScriptEngine> (manager); });
    doomed->executeSkinScript ("for (;;) {}", "x");
    doomed.reset();
}

TEST (V8ScriptEngine, EveryRunHasTheTimeLimitAndNoStopOutlivesTheRunItWasFor)
{
    V8Scripts scripts;
    scripts.actions.setSynchronousTimeout (200);
    scripts.actions.makeContext();

    juce::String ignored;
    // Asynchronous, so the limit applies without a waiting caller. The name lets the message be
    // matched to this very run.
    scripts.actions.executeScript ("for (;;) {}", ignored, "runaway", 0, false);
    scripts.actions.executeScript ("log ('next')", ignored, "", 0, false);
    ASSERT_TRUE (scripts.actions.waitUntilIdle (30000));
    ASSERT_TRUE (scripts.consoleShows ("next"));
    const auto text = scripts.console->getText();
    const auto stopped =
        text.indexOf ("Script error: a script ran longer than 0.2 s and was stopped (native:runaway)");
    ASSERT_GE (stopped, 0) << text;
    EXPECT_GT (text.indexOf ("next"), stopped);
    // The stopped run's line is the one after every line break before it (the first when none is).
    const auto line = text.substring (0, stopped).retainCharacters ("\n").length();
    EXPECT_EQ (scripts.console->getLineColour (line), juce::Colour (0xffff0000));

    // A synchronous run that was stopped leaves nothing behind that would stop the next script.
    int code = 99;
    scripts.run ("for (;;) {}", &code);
    EXPECT_EQ (code, GuiActionManager::noContext);
    ASSERT_TRUE (scripts.actions.waitUntilIdle (30000));
    // A stop request left over from the run before would end this innocent script, and its text
    // would never appear.
    scripts.actions.executeScript ("log ('unrelated')", ignored, "", 0, false);
    EXPECT_TRUE (scripts.consoleShows ("unrelated"));
}

TEST (V8ScriptEngine, NativeFunctionsReachTheControlCentreOnTheScriptThread)
{
    // The control centre and the aliases are declared before the scripts, so they outlive the
    // engine that reaches into them.
    control_testing::GroupedCentre grouped;
    skin_testing::TableAliases aliases;
    aliases.addAlias ("play", control_testing::GroupedPads::address (1, 10));
    // Atomic because the callback counts on the script thread while the test reads on its own.
    std::atomic<int> onScriptThread{0}, elsewhere{0};

    V8Scripts scripts;
    grouped.pads1.onApply = [&] (const control::ControlCommand&)
    { ++(scripts.actions.isScriptThread() ? onScriptThread : elsewhere); };
    scripts.actions.setAliasTranslator (&aliases);
    scripts.actions.makeContext();

    // Five calls but four commands: "nothing" has no alias, so it reaches no control. The run is
    // synchronous, so the counts are final when it returns.
    scripts.run (
        "dispatchTriggerControl('play'); dispatchNormalControl('play', 1.7); dispatchLogicControl('play', 1);"
        "dispatchAppControl('play'); toggleLogicControl('nothing');");
    ASSERT_EQ (grouped.pads1.applied.size(), 4u);
    EXPECT_EQ (onScriptThread.load(), 4);
    EXPECT_EQ (elsewhere.load(), 0);
    // Entry 1 is the second call, whose 1.7 lies above the range and arrives as 1.0.
    EXPECT_EQ (grouped.pads1.applied[1].command.getAction().getArgument().getNormal(), 1.0) << "clamped";
    // The control has no text state, so the answer begins with the bar and only the monitor count
    // follows.
    EXPECT_EQ (scripts.run ("getStringControlState('play') + '|' + getMonitorCount()"),
               "|" + juce::String (scripts.actions.getMonitorCount()));
    EXPECT_GE (scripts.actions.getMonitorCount(), 1);
    EXPECT_EQ (scripts.run ("registerCommandHandler('play', 'onPlay')"), "true");
    // Registered through the alias but looked up by address, which shows that the alias was
    // translated.
    EXPECT_EQ (scripts.actions.getCommandHandlers (control_testing::GroupedPads::address (1, 10)),
               juce::StringArray ("onPlay"));
    scripts.actions.setAliasTranslator (nullptr);
}

TEST (V8ScriptEngine, QuotedArgumentsGiveBackTheTextExactlyAndBadInputIsReported)
{
    V8Scripts scripts;
    scripts.actions.makeContext();
    scripts.run ("function echo (text) { return text; }");

    // Covers quotes, backslashes, text that would close the literal early, control characters and
    // the two Unicode line separators, which older JavaScript didn't allow inside a string. The
    // last literal is split because a C++ hex escape takes every hex digit that follows: "\xa8"
    // directly before "ara" would swallow the "a".
    const juce::String texts[] = {"plain text",
                                  "it's",
                                  "\\'); evil(); //",
                                  "back\\slash \"double\" 'single'",
                                  "lines\nand\rtabs\t\x01",
                                  juce::String::fromUTF8 ("sep\xe2\x80\xa8"
                                                          "ara\xe2\x80\xa9"
                                                          "tors \xc3\xa9")};

    for (auto& text : texts)
    {
        SCOPED_TRACE (text);
        EXPECT_EQ (scripts.run ("echo" + GuiActionManager::quotedCallArguments (text)), text);
    }

    EXPECT_EQ (GuiActionManager::quotedCallArguments ("file name.wav"), "('file name.wav');")
        << "ordinary texts come out as written";
    // typeof answers even for an undeclared name, so this checks without throwing that no such
    // function came into being.
    EXPECT_EQ (scripts.run ("typeof evil"), "undefined");

    // Ten megabytes, a NUL inside a literal, and bytes that are no UTF-8: answered, never a crash.
    const auto big = juce::String::repeatedString ("a", 10 * 1024 * 1024);
    EXPECT_EQ (scripts.run ("'" + big + "'.length"), "10485760");
    // The script receives the escape \0 and not a raw NUL, so the string has three characters: a,
    // NUL and b.
    EXPECT_EQ (scripts.run ("'a\\0b'.length"), "3");
    EXPECT_EQ (scripts.run (juce::String::fromUTF8 ("'\xff\xfe'.length")).isNotEmpty(), true);
    // Turning the thrown object into text throws again, so the error report itself meets an error;
    // the run must still end with an empty result.
    EXPECT_EQ (scripts.run ("(function () { throw { toString: function () { throw 1; } }; })()"), "");
}

TEST (V8ScriptEngine, TheLayoutManagersScriptsRunOnV8)
{
    NotingSkin skin;
    ASSERT_TRUE (skin.loaded);
    EXPECT_EQ (skin.manager.executeScript ("order.join()", "check", 0), "linux,lib,inner,body");
    EXPECT_TRUE (skin.manager.evaluateScriptCondition ("order.length == 4", "c", 0));
}

TEST (V8ScriptEngine, AScriptThatUsesTooMuchMemoryIsStoppedAndTheSkinsScriptsRunAgainInANewContext)
{
    NotingSkin skin;
    ASSERT_TRUE (skin.loaded);
    auto* console = DeveloperConsole::getInstance();
    const juce::String stopped ("Script error: a script used too much memory and was stopped (native:hog)");

    for (const auto synchronous : {true, false})
    {
        SCOPED_TRACE (synchronous ? "synchronous" : "asynchronous");
        console->clear();
        juce::String ignored;
        // Each turn keeps another 100000 doubles, about 800 kB, so the heap fills quickly while
        // nothing can be collected.
        skin.actions().executeScript ("var a = []; for (;;) a.push (new Array (1e5).fill (1.5));", ignored,
                                      "hog", 0, synchronous);
        ASSERT_TRUE (skin.actions().waitUntilIdle (30000));
        // The message may reach the console after the scripts are idle, so it is waited for
        // separately.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return console->getText().contains (stopped); }))
            << console->getText();

        const auto text = console->getText();
        EXPECT_EQ (text.indexOf (stopped), text.lastIndexOf (stopped)) << "one line";
        EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffff0000));
        EXPECT_EQ (skin.manager.executeScript ("6*7", "check", 0), "42");
        // "order" is built afresh in the new context. Had the old one survived, "inner" and "body"
        // would still be listed.
        EXPECT_EQ (skin.manager.executeScript ("order.join()", "check", 0), "linux,lib")
            << "the environment line and the skin's scripts ran again, its onLoad scripts did not";
        EXPECT_EQ (skin.manager.executeScript ("fromLib()", "check", 0), "lib answers");
    }
}

TEST (V8ScriptEngine, ObjectsHandedOutByTheScriptFunctionsLeaveTheHeapAsTheyFoundIt)
{
    // Installed before the skin, whose manager creates its engine through it, and withdrawn only
    // after the skin is gone.
    const ScopedEngineFactory heapReading ([] (GuiActionManager& manager)
                                           { return std::make_unique<HeapReadingEngine> (manager); });
    NotingSkin skin;
    ASSERT_TRUE (skin.loaded);

    const char* calls[] = {"getComponent ('inner')", "getComponents ('inner')",
                           "createDatasource ('heap-test-source')"};

    for (auto* call : calls)
    {
        SCOPED_TRACE (call);
        juce::int64 first = 0, last = 0;

        for (int round = 0; round < 5; ++round)
        {
            // Counts the calls that gave something other than undefined, so 20000 proves that each
            // one handed out an object and the heap figure means something.
            EXPECT_EQ (skin.manager.executeScript ("var kept = 0; for (var i = 0; i < 20000; ++i) kept += " +
                                                       juce::String (call) + " !== undefined ? 1 : 0; kept",
                                                   "round", 0),
                       "20000");
            last = skin.manager.executeScript ("usedHeap", "heap", 0).getLargeIntValue();
            // The baseline is taken after the first round, so whatever is set up once on first use
            // doesn't count as growth.
            first = round == 0 ? last : first;
        }

        EXPECT_GT (first, 0);
        // The allowance is 2 MB over the four rounds after the baseline, or 80000 objects: about
        // 26 bytes each, so keeping even a small object per call would exceed it.
        EXPECT_LT (std::abs (last - first), juce::int64 (2) << 20) << "first " << first << ", last " << last;
    }
}
