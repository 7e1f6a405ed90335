/*
 * Runs the global functions offered to skin scripts in a V8 context and checks their results,
 * their console lines and their effects on data sources, settings, dialogs and focus. Scripts run
 * in two ways: synchronously, where the caller waits and gets the result as text, and
 * asynchronously, where the script can wait for a dialog while the test answers it and reads the
 * outcome from the console. Much of this arrives through the message loop, so tests poll with
 * waitUntil or drain messages before looking. The console is shared, which is why it is cleared
 * between steps.
 */
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/V8Scripts.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/script/V8ScriptEngine.h"
#include "skin/tree/DesktopRecords.h"
#include "skin/tree/GuiActionManager.h"

#include "settings/ProductFeatures.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using maquillage::DeveloperConsole;
using maquillage::GuiActionManager;

namespace
{
/** A manager over V8 with its context made. */
struct Scripts : skin_testing::V8Scripts
{
    Scripts() : V8Scripts (true) {}
};

// The result is dereferenced directly, so the level must be one that has a colour; the tests use
// 1, 3 and 4.
juce::Colour levelColour (int level)
{
    return *DeveloperConsole::colourOfLevel (level);
}
} // namespace

TEST (GlobalScriptFunctions, HelpListsEveryFunctionAndDescribesOne)
{
    Scripts scripts;

    const auto all = scripts.consoleAfter ("help()");
    // One heading and 74 function names, each indented by a space, so index 74 is the last name.
    auto lines = juce::StringArray::fromLines (all.trimEnd());
    ASSERT_EQ (lines.size(), 75);
    EXPECT_EQ (lines[0], "Availlable functions:");
    EXPECT_EQ (lines[1], " help");
    EXPECT_EQ (lines[2], " alert");
    EXPECT_EQ (lines[74], " setComponentsActive");
    EXPECT_EQ (scripts.console->getLineColour (0), levelColour (1));

    // A known name prints a heading, the signature and an indented description; an unknown name
    // prints the heading and nothing more.
    EXPECT_EQ (scripts.consoleAfter ("help('alert')"),
               "alert help :\n alert, void alert(msg)\n   Display an alert box containing a message.\n");
    EXPECT_EQ (scripts.consoleAfter ("help('nothing')"), "nothing help :\n");
}

TEST (GlobalScriptFunctions, LogJoinsItsArgumentsAndTheStackHasItsFrameCount)
{
    Scripts scripts;
    // Arguments are joined by single spaces, log() without any writes an empty line, and dbg
    // writes nothing: three calls, two line ends.
    EXPECT_EQ (scripts.consoleAfter ("log('text', 2.5, true); log(); dbg('nothing')"), "text 2.5 true\n\n");

    // Recursing from 300 down to 0 puts 301 frames of deep on the stack, more than the largest
    // count passed below, so the number of frames printed comes from the argument rather than from
    // the depth.
    const juce::String deep (
        "function deep (n, count) { if (n > 0) return deep (n - 1, count); logStack (count); }");
    scripts.run (deep);
    // Columns count from 1 while indexOf() counts from 0, hence the + 1.
    const auto topFrame = " 0 deep(native:t:1/" + juce::String (deep.indexOf ("logStack") + 1) + ")";

    struct Case
    {
        const char* argument;
        int frames;
    };

    // An undefined or zero count gives 8 frames, and 5 is taken as it is. The upper limit is 100:
    // 250 is cut down to it, and -1 and text that is no number get it too.
    const Case cases[] = {{"undefined", 8}, {"0", 8}, {"5", 5}, {"250", 100}, {"-1", 100}, {"'many'", 100}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.argument);
        const auto text = scripts.consoleAfter (juce::String ("deep (300, ") + c.argument + ")");
        auto lines = juce::StringArray::fromLines (text.trimEnd());
        ASSERT_EQ (lines[0], "Maquillage Script CallStack:");
        EXPECT_EQ (lines.size() - 1, c.frames);
        EXPECT_EQ (lines[1], topFrame);
    }

    EXPECT_EQ (scripts.consoleAfter ("logStack()").upToFirstOccurrenceOf ("\n", false, false),
               "Maquillage Script CallStack:");
}

TEST (GlobalScriptFunctions, AssertFailsForFalsyValuesWithoutWaitingForItsBox)
{
    Scripts scripts;

    // These values are falsy in JavaScript, the last through its missing argument. The column in
    // the expected text is 1 because assert starts the script.
    for (auto* failing : {"assert(0)", "assert('')", "assert(null)", "assert(undefined)", "assert()"})
    {
        SCOPED_TRACE (failing);
        EXPECT_TRUE (scripts.consoleAfter (failing).startsWith ("Assertion faillure:\n 0 (native:t:1/1)"));
        EXPECT_EQ (scripts.console->getLineColour (0), levelColour (4));
    }

    // A non-empty string is true even when it reads '0', and so is an empty array, so nothing is
    // logged.
    for (auto* passing : {"assert('0')", "assert([])", "assert(1)"})
    {
        SCOPED_TRACE (passing);
        EXPECT_EQ (scripts.consoleAfter (passing), "");
    }

    // Close the boxes nobody waited for.
    EXPECT_TRUE (testing_support::waitUntil (
        [] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() >= 5; }));
    // The five failing calls each left a box open; cancelling and draining keeps later tests from
    // finding them as the modal component.
    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    testing_support::drainMessages();
}

TEST (GlobalScriptFunctions, TemporaryPathsAreNewFilesInAPrivateFolderNamedByTheirExtensionOnly)
{
    Scripts scripts;

    struct Case
    {
        const char* argument;
        const char* extension;
    };

    // Path separators are dropped from the extension: '../../etc/x' keeps its four dots and its
    // letters as "....etcx", so the name stays a single path component. A dot is added where one
    // is missing, but an empty extension stays empty.
    const Case cases[] = {{"'wav'", ".wav"}, {"'.wav'", ".wav"}, {"''", ""}, {"'../../etc/x'", "....etcx"}};
    juce::StringArray paths;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.argument);
        const juce::File file (scripts.run (juce::String ("getTempFilePath(") + c.argument + ")"));
        paths.add (file.getFullPathName());
        EXPECT_TRUE (file.getFileName().startsWith ("temp_"));
        EXPECT_EQ (file.getFileExtension(),
                   juce::String (c.extension).fromLastOccurrenceOf (".", true, false));
        EXPECT_TRUE (file.getFileName().endsWith (c.extension));
        EXPECT_FALSE (file.exists());
        EXPECT_EQ (file.getParentDirectory().getFileName(), "selkirt-script-files");

        struct stat info
        {
        };
        ASSERT_EQ (::stat (file.getParentDirectory().getFullPathName().toRawUTF8(), &info), 0);
        // Masking with 0777 leaves the permission bits, which must give the owner full access and
        // everyone else none.
        EXPECT_EQ (info.st_mode & 0777, 0700u);
    }

    paths.removeDuplicates (false);
    // 'wav' and '.wav' lead to the same ending, so four distinct paths show that the rest of the
    // name differs between those calls.
    EXPECT_EQ (paths.size(), 4);
    const auto& features = getProductFeatures();
    // The expected values are read from the running product's features, so the test holds
    // whichever of them are enabled; an unknown name must give false.
    const auto flag = [&features] (const char* name)
    { return juce::String (features.isEnabled (name) ? "true" : "false"); };
    EXPECT_EQ (
        scripts.run ("[hasFeature('sampler'), hasFeature('pluginSupport'), hasFeature('nothing')].join()"),
        flag ("sampler") + "," + flag ("pluginSupport") + ",false");
}

TEST (GlobalScriptFunctions, ScriptMadeDataSourcesAndTheirSelectionReachTheHandlers)
{
    Scripts scripts;
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    // The URI holds an apostrophe, so the scripts put it in double quotes.
    const juce::String uri ("data://script/made'one");

    // Two entries should remain. The number 5 and the text are no objects and index 9 is out of
    // range, so those calls change nothing, and addEntry borrowed by a plain object doesn't reach
    // the source. Entry 0 is replaced as a whole, which drops n.
    scripts.run (
        "var made = createDatasource (\"" + uri +
        "\");"
        "made.addEntry ({ default: 'first', n: 2 }); made.addEntry ({ default: 'second' });"
        "made.addEntry (5); made.replaceEntry (1, 'no object'); made.replaceEntry (9, { default: 'x' });"
        "made.replaceEntry (0, { default: 'changed' });"
        "var other = { addEntry: made.addEntry }; other.addEntry ({ default: 'elsewhere' });");
    auto* source = registry.getDataSource (uri);
    ASSERT_TRUE (registry.isRegistered (uri));
    ASSERT_EQ (source->getNumItems(), 2);
    EXPECT_EQ (source->getStringAt (0, "default"), "changed");
    EXPECT_EQ (source->getStringAt (0, "n"), "") << "the replaced entry keeps nothing of the old one";
    EXPECT_EQ (source->getStringAt (1, "default"), "second");

    // A second source under the URI stays unpublished, and its entries stay its own.
    scripts.run ("var twin = createDatasource (\"" + uri + "\"); twin.addEntry ({ default: 'twin' });");
    EXPECT_EQ (registry.getDataSource (uri), source);
    EXPECT_EQ (source->getNumItems(), 2);

    // A row past the end reads as empty text, and an unknown source has no selected row, -1,
    // giving "second", nothing and "-1" around the two bars.
    EXPECT_EQ (scripts.run ("getDataSourceStringAt (\"" + uri + "\", 1) + '|' + getDataSourceStringAt (\"" +
                            uri +
                            "\", 99) + '|' + getFirstSelectedIndexFromDataSource ('data://script/none')"),
               "second||-1");
    scripts.run ("setDataSourceStringAt (\"" + uri +
                 "\", 1, 'default', 'edited'); setDataSourceStringAt (\"" + uri +
                 "\", 7, 'default', 'ignored')");
    EXPECT_EQ (source->getStringAt (1, "default"), "edited");

    scripts.run ("function onSelection (uri, index) { log ('selected ' + uri + ' ' + index); }"
                 "registerDatasourceSelectionHandler (\"" +
                 uri + "\", 'onSelection');");
    // The edit above told the selection's listeners too: that call arrives first.
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return scripts.console->getText() == "selected " + uri + " -1\n"; }))
        << scripts.console->getText();
    // Cleared before each step because the waits compare the whole text, so a line left from the
    // previous call would make them fail.
    scripts.console->clear();
    scripts.run ("setDataSourceSelectedIndex (\"" + uri + "\", 1)");
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return scripts.console->getText() == "selected " + uri + " 1\n"; }))
        << scripts.console->getText();
    EXPECT_EQ (source->getFirstSelected(), 1);
    scripts.console->clear();
    // The third argument false deselects the row, and the handler then gets -1 because nothing is
    // selected any more.
    scripts.run ("setDataSourceSelectedIndex (\"" + uri + "\", 1, false)");
    EXPECT_TRUE (testing_support::waitUntil (
        [&] { return scripts.console->getText() == "selected " + uri + " -1\n"; }))
        << scripts.console->getText();

    scripts.run ("unregisterDatasourceSelectionHandler (\"" + uri + "\", 'onSelection')");
    EXPECT_FALSE (source->hasListener (&scripts.actions));
}

TEST (GlobalScriptFunctions, TimeoutsRunTheirTextOnceUnlessCleared)
{
    Scripts scripts;
    // The delayed calls get the ids 0 and 1. A delay of 0 also answers 1, as do the negative and
    // NaN delays further down.
    EXPECT_EQ (scripts.run ("[setTimeout ('log (\\'later\\')', 50), setTimeout ('log (\\'never\\')', 50),"
                            " setTimeout (function declared () { log ('called'); }, 0)].join()"),
               "0,1,1");
    scripts.run ("clearTimeout (1)");
    EXPECT_TRUE (testing_support::waitUntil ([&] { return scripts.console->getText().contains ("later"); }));
    // Waits well past the 50 ms delay, so the cleared timer would have logged by now if it were
    // still running.
    testing_support::drainMessages (std::chrono::milliseconds (100));
    // Run as a statement, the text declares the function without calling it: its name exists
    // afterwards, yet "called" isn't logged.
    EXPECT_EQ (scripts.run ("typeof declared"), "function") << "the function's text ran as a statement";
    const auto text = scripts.console->getText();
    EXPECT_FALSE (text.contains ("never"));
    EXPECT_FALSE (text.contains ("called"));
    EXPECT_EQ (scripts.run ("setTimeout ('1', -20) + ',' + setTimeout ('1', NaN)"), "1,1")
        << "negative and non-finite delays count as 0";
}

TEST (GlobalScriptFunctions, SettingsAreStoredByTheirKindAndSecretsStayOutOfReach)
{
    // Declared first so that it outlives layout, which is handed a pointer to its settings
    // manager.
    skin_testing::TemporarySkinSettings settings;
    maquillage::LayoutManager layout;
    layout.initialise (nullptr, settings.manager.get(),
                       skin_testing::SkinSettingsProvider::kInternalSettingsId,
                       skin_testing::SkinSettingsProvider::kDataSourcesSettingsId, false, true);
    auto* actions = layout.getGuiActionManager();
    auto* console = DeveloperConsole::getInstance();
    console->setAutoShow (false);
    actions->makeContext();

    // The last argument makes the call wait for the script, so result is filled on return;
    // draining afterwards delivers what the script posted, such as console lines.
    const auto run = [actions] (const juce::String& script)
    {
        juce::String result;
        actions->executeScript (script, result, "t", 0, true);
        testing_support::drainMessages();
        return result;
    };

    // The skin's own store: numbers as a double's text, flags as a flag's, "" and null keep the old value.
    run ("setSettingValue ('number', 2); setSettingValue ('flag', true); setSettingValue ('text', 'kept');"
         "setSettingValue ('text', ''); setSettingValue ('text', null); setSettingValue ('', 'nothing')");
    EXPECT_EQ (run ("getSettingValue ('number', 'default')"), juce::var (2.0).toString());
    EXPECT_EQ (run ("getSettingValue ('flag')"), juce::var (true).toString());
    EXPECT_EQ (run ("getSettingValue ('text', 'default')"), "kept");
    // A name that was not stored gives the fallback, or empty text when none is passed: "default",
    // the bar, and nothing.
    EXPECT_EQ (run ("getSettingValue ('never', 'default') + '|' + getSettingValue ('never')"), "default|");

    // The program's settings by name; "" is stored there.
    run ("setProgramSettingValue ('skinTestLevel', 4)");
    EXPECT_TRUE (
        testing_support::waitUntil ([&] { return run ("getProgramSettingValue ('skinTestLevel')") == "4"; }));

    // Secrets, and the skin layer's own stores, which are read back as XML: their texts stay as they were.
    for (auto* refused :
         {"setProgramSettingValue ('packArchivePassword', 'x')",
          "setProgramSettingValue ('lastStandaloneBinary', '/tmp/evil')",
          "setProgramSettingValue ('Maquillage DataSources Settings', '<deep/>')",
          "setProgramSettingValue ('Maquillage Internal Settings', '<deep/>')",
          "getProgramSettingValue ('YoutubeAuthToken')", "getProgramSettingValue ('YOUTUBE_CLIENTSECRET')",
          "getProgramSettingValue ('skinTestCode')", "setProgramSettingValue ('skinTestCode', 'x')",
          "setProgramSettingValue ('skinTestStore', '<deep/>')"})
    {
        SCOPED_TRACE (refused);
        // Cuts the setting's name out of the call, for instance packArchivePassword from the first
        // one, to compare its value before and after.
        const auto name = juce::String (refused)
                              .fromFirstOccurrenceOf ("('", false, false)
                              .upToFirstOccurrenceOf ("'", false, false);
        const auto before = settings.manager->getValueByName (name).toString();
        console->clear();
        // A refusal looks the same for reads and writes: an empty result, a level 3 line and an
        // unchanged setting.
        EXPECT_EQ (run (refused), "");
        EXPECT_TRUE (
            testing_support::waitUntil ([&] { return console->getText().contains ("A script may not"); }));
        EXPECT_EQ (console->getLineColour (0), levelColour (3));
        EXPECT_EQ (settings.manager->getValueByName (name).toString(), before);
    }

    EXPECT_EQ (run ("getProgramSettingValue ('skinTestStore')"), "<kept/>") << "a store may be read";
}

namespace
{
/** The component of the type the message thread shows modally, once it is there; null past the deadline. */
template <typename Type> Type* shownModally()
{
    Type* shown = nullptr;
    // The outcome of waitUntil isn't needed: shown is rewritten on each try and stays null if the
    // time runs out.
    testing_support::waitUntil (
        [&shown]
        {
            shown = dynamic_cast<Type*> (juce::Component::getCurrentlyModalComponent());
            return shown != nullptr;
        });
    return shown;
}

/** The button with the text among the component's descendants, or null. */
juce::Button* buttonIn (juce::Component& component, const juce::String& text)
{
    for (auto* child : component.getChildren())
    {
        // A child is compared first and searched afterwards, so the search goes depth first and a
        // button with another text doesn't end it.
        if (auto* button = dynamic_cast<juce::Button*> (child);
            button != nullptr && button->getButtonText() == text)
            return button;

        if (auto* found = buttonIn (*child, text))
            return found;
    }

    return nullptr;
}

/** A script run asynchronously that logs its answer as "answer [" + answer + "]". */
void answerOf (Scripts& scripts, const juce::String& expression)
{
    juce::String ignored;
    // Clearing first keeps an earlier answer from being taken for this one. The last argument
    // false lets the call return while the script is still waiting, so the test can work the
    // dialog.
    scripts.console->clear();
    scripts.actions.executeScript ("log ('answer [' + " + expression + " + ']')", ignored, "t", 0, false);
}

// The brackets delimit the answer, so an empty one is found as "answer []" and can't match the
// start of a longer one.
bool answered (Scripts& scripts, const juce::String& answer)
{
    return scripts.consoleShows ("answer [" + answer + "]");
}
} // namespace

TEST (GlobalScriptFunctions, DialogsWaitForTheUserAndAnswerWhatWasPressed)
{
    Scripts scripts;
    const auto none = juce::MessageBoxIconType::NoIcon;

    struct Case
    {
        const char* expression;
        const char* title;
        const char* message;
        juce::MessageBoxIconType icon;
        const char* editorText; // the prompt's "NameEditor" holds it; null for boxes without one
        const char* typed;      // typed into the editor before answering; null for nothing
        const char* press;      // a button's text, or "Return" or "Escape"
        const char* answer;
    };

    // Icon names are matched with their case, so 'warningicon' gives no icon. Return counts as OK
    // and Escape as Cancel; a cancelled prompt answers empty text even after typing, and a prompt
    // without a third argument starts with the word undefined.
    const Case cases[] = {
        {"alert ('hello')", "Alert", "hello", juce::MessageBoxIconType::InfoIcon, nullptr, nullptr, "Return",
         "undefined"},
        {"yesNoAlert ('Title', 'Sure?')", "Title", "Sure?", none, nullptr, nullptr, "OK", "true"},
        {"yesNoAlert ('Title', 'Sure?', 'warningicon')", "Title", "Sure?", none, nullptr, nullptr, "Escape",
         "false"},
        {"yesNoAlert ('T', 'M', 'QuestionIcon')", "T", "M", juce::MessageBoxIconType::QuestionIcon, nullptr,
         nullptr, "Cancel", "false"},
        {"yesNoAlert ('T', 'M', 'WarningIcon')", "T", "M", juce::MessageBoxIconType::WarningIcon, nullptr,
         nullptr, "Return", "true"},
        {"yesNoAlert ('T', 'M', 'InfoIcon')", "T", "M", juce::MessageBoxIconType::InfoIcon, nullptr, nullptr,
         "OK", "true"},
        {"prompt ('Name', 'Your name?')", "Name", "Your name?", none, "undefined", nullptr, "Escape", ""},
        {"prompt ('Name', 'Your name?', 'first')", "Name", "Your name?", none, "first", "typed", "Return",
         "typed"},
        {"prompt ('Name', 'Your name?', 'first')", "Name", "Your name?", none, "first", nullptr, "OK",
         "first"},
        {"prompt ('Name', 'Your name?', 'first')", "Name", "Your name?", none, "first", "typed", "Cancel",
         ""},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        answerOf (scripts, c.expression);
        auto* window = shownModally<juce::AlertWindow>();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getName(), c.title);
        EXPECT_TRUE (buttonIn (*window, "OK") != nullptr);
        EXPECT_EQ (window->getAlertType(), c.icon);
        EXPECT_EQ (window->getNumButtons(), juce::String (c.expression).startsWith ("alert") ? 1 : 2);
        EXPECT_FALSE (scripts.console->getText().contains ("answer")) << "the script waits for the box";

        auto* editor = window->getTextEditor ("NameEditor");
        // Both must agree: an editor exactly when the case names a text for it.
        ASSERT_EQ (editor != nullptr, c.editorText != nullptr);

        if (editor != nullptr)
        {
            EXPECT_EQ (editor->getText(), c.editorText);
            EXPECT_EQ (editor->getPasswordCharacter(), 0);

            if (c.typed != nullptr)
                editor->setText (c.typed);
        }

        const juce::String press (c.press);

        if (press == "Return" || press == "Escape")
        {
            // Called through the base class, where keyPressed() is public.
            juce::Component& box = *window;
            box.keyPressed (
                juce::KeyPress (press == "Return" ? juce::KeyPress::returnKey : juce::KeyPress::escapeKey));
        }
        else
        {
            ASSERT_NE (buttonIn (*window, press), nullptr);
            buttonIn (*window, press)->triggerClick();
        }

        EXPECT_TRUE (answered (scripts, c.answer)) << scripts.console->getText();
        // The next case must not start before this box is gone, or shownModally() could return the
        // old one.
        EXPECT_TRUE (testing_support::waitUntil (
            [] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    }
}

TEST (GlobalScriptFunctions, TheFileChooserStartsInTheParentFolderOrHomeAndAnswersOnlyTheChosenFile)
{
    Scripts scripts;
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const testing_support::TempDirectory folder;
    const auto inside = folder.getFolder().getChildFile ("inside");
    inside.createDirectory();
    folder.getFolder().getChildFile ("chosen.wav").replaceWithText ("x");

    struct Case
    {
        juce::String initial;
        juce::File start;
        const char* typed; // the file name typed before "Open"; null to cancel
        juce::String answer;
    };

    // The dialog opens in the parent of the path passed if that folder exists. Empty text, a
    // missing parent and a relative path fall back to the home folder, and cancelling answers
    // undefined.
    const Case cases[] = {
        {"", home, nullptr, "undefined"},
        {inside.getFullPathName(), folder.getFolder(), "chosen.wav",
         folder.getFolder().getChildFile ("chosen.wav").getFullPathName()},
        {folder.getFolder().getChildFile ("gone/inside").getFullPathName(), home, nullptr, "undefined"},
        {"relative/inside", home, nullptr, "undefined"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.initial);
        answerOf (scripts, "fileChooser ('Pick one', '" + c.initial + "', '*.wav;*.aif')");
        auto* dialog = shownModally<juce::FileChooserDialogBox>();
        ASSERT_NE (dialog, nullptr);
        EXPECT_EQ (dialog->getName(), "Pick one");
        juce::FileBrowserComponent* browser = nullptr;
        // The lambda calls itself through the captured reference to find. Once browser is set, the
        // first test in the condition stops further assignments, so the browser found first is
        // kept.
        std::function<void (juce::Component&)> find = [&] (juce::Component& component)
        {
            for (auto* child : component.getChildren())
                if (browser == nullptr &&
                    (browser = dynamic_cast<juce::FileBrowserComponent*> (child)) == nullptr)
                    find (*child);
        };
        find (*dialog);
        ASSERT_NE (browser, nullptr);
        EXPECT_EQ (browser->getRoot(), c.start);
        EXPECT_FALSE (scripts.console->getText().contains ("answer")) << "the script waits for the chooser";

        if (c.typed != nullptr)
        {
            browser->setFileName (c.typed);
            buttonIn (*dialog, "Open")->triggerClick();
        }
        else
        {
            buttonIn (*dialog, "Cancel")->triggerClick();
        }

        EXPECT_TRUE (answered (scripts, c.answer)) << scripts.console->getText();
        EXPECT_TRUE (testing_support::waitUntil (
            [] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    }
}

TEST (GlobalScriptFunctions, DialogsAskedWhileTheProgramWaitsForTheScriptAnswerAsCancelled)
{
    Scripts scripts;

    struct Case
    {
        const char* expression;
        const char* answer;
    };

    const Case cases[] = {{"alert ('x')", "undefined"},
                          {"yesNoAlert ('a', 'b', 'InfoIcon')", "false"},
                          {"prompt ('a', 'b', 'c')", ""},
                          {"fileChooser ('a', '', '*')", "undefined"}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        scripts.console->clear();
        // The program waits for the script here, so a dialog waiting for the user would hold up
        // both; the function answers as cancelled at once instead. String() makes undefined
        // readable as text.
        EXPECT_EQ (scripts.run (juce::String ("String (") + c.expression + ")"), c.answer);
        EXPECT_TRUE (scripts.consoleShows ("A script may not open a dialog"));
        EXPECT_EQ (scripts.console->getLineColour (0), levelColour (3));
        // Draining first gives a posted box the chance to appear, so that the count of 0 means
        // something.
        testing_support::drainMessages();
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
}

TEST (GlobalScriptFunctions, AResetOrTheManagersEndClosesTheScriptsDialogsWithTheirCancelAnswer)
{
    struct Case
    {
        const char* expression;
        bool destroy; // the manager goes, rather than its scripts
    };

    const Case cases[] = {
        {"yesNoAlert ('x')", false}, {"alert ('x')", true}, {"prompt ('a', 'b', 'c')", false}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.expression);
        auto scripts = std::make_unique<Scripts>();
        // Kept apart because the fixture may already be gone when the console is read.
        auto* console = scripts->console;
        answerOf (*scripts, c.expression);
        ASSERT_NE (shownModally<juce::AlertWindow>(), nullptr);

        if (c.destroy)
            scripts.reset();
        else
            scripts->actions.resetScripting();

        // Checked without a turn of the message loop: the dialogs must be closed when the reset or
        // the destructor returns.
        EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
        const auto function = juce::String (c.expression).upToFirstOccurrenceOf (" ", false, false);
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                return console->getText().contains ("A script's dialog was closed with the skin's scripts: " +
                                                    function + " answered as cancelled");
            }))
            << console->getText();
        testing_support::drainMessages();
    }
}

TEST (GlobalScriptFunctions, AScriptThatASynchronousOneQueuedOpensItsDialog)
{
    Scripts scripts;

    // The queued script runs as soon as the synchronous one ends, while the message thread may not have
    // woken from its wait yet: its dialog is shown all the same, each time.
    for (int round = 0; round < 20; ++round)
    {
        SCOPED_TRACE (round);
        juce::String ignored;
        scripts.console->clear();
        // The outer script ends at once and merely leaves a queued script that opens the box; that
        // one runs on its own, so it may wait for an answer.
        scripts.actions.executeScript (R"js(setTimeout ("log ('answer [' + yesNoAlert ('x') + ']')", 0))js",
                                       ignored, "t", 0, true);
        auto* window = shownModally<juce::AlertWindow>();
        ASSERT_NE (window, nullptr) << scripts.console->getText();
        window->exitModalState (1);
        EXPECT_TRUE (testing_support::waitUntil ([&] { return answered (scripts, "true"); }))
            << scripts.console->getText();
    }
}

TEST (GlobalScriptFunctions, FocusIsGivenAwayAndTheMonitorsAreCountedFromTheDisplayAreas)
{
    Scripts scripts;

    struct Focused : juce::Component
    {
        Focused() { setWantsKeyboardFocus (true); }
        void focusLost (FocusChangeType) override { ++losses; }
        int losses = 0;
    } focused;

    focused.setBounds (0, 0, 100, 100);
    // A component has to be on the desktop and showing before it can take the keyboard focus.
    focused.addToDesktop (0);
    focused.setVisible (true);
    focused.toFront (true);
    focused.grabKeyboardFocus();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return focused.hasKeyboardFocus (false); }));
    scripts.run ("giveAwayFocus()");
    EXPECT_TRUE (testing_support::waitUntil (
        [] { return juce::Component::getCurrentlyFocusedComponent() == nullptr; }));
    EXPECT_EQ (focused.losses, 1);

    // Only areas with a width and a height count.
    maquillage::setDisplayAreasForTesting (juce::Array<juce::Rectangle<int>> (
        {juce::Rectangle<int> (0, 0, 800, 600), juce::Rectangle<int> (800, 0, 1024, 768),
         juce::Rectangle<int> (0, 0, 0, 600), juce::Rectangle<int> (0, 0, 640, 0)}));
    // The manager is told of the change so that the count follows the new areas; the third area
    // has no width and the fourth no height, which leaves 2.
    scripts.actions.displayConfigurationChanged();
    EXPECT_EQ (scripts.run ("getMonitorCount()"), "2");
    // Puts the real displays back for whatever runs next; the count must then match the desktop's
    // own list.
    maquillage::setDisplayAreasForTesting (std::nullopt);
    scripts.actions.displayConfigurationChanged();
    EXPECT_EQ (scripts.run ("getMonitorCount()"),
               juce::String (juce::Desktop::getInstance().getDisplays().displays.size()));
}
