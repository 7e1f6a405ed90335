/*
 * Loads small skins from memory and checks what the layout manager makes of them: the order in
 * which scripts run, its commands, requests, control values, saved node states and switch cases.
 * Where the order of scripts counts, a recording engine takes the place of a real one; it notes
 * each script with its origin and gives prepared answers. A manager has scripting only after
 * initialise() was called with its last argument true, and several tests compare both situations.
 * Loading queues the scripts of the head, so tests wait until the action manager is idle before
 * they read the log.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/RecordingScriptEngine.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/DeveloperConsole.h"

#include "program/AliasRegistry.h"

#include "control/ControlCenter.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::LayoutManager;
using skin_testing::MemorySkinSource;

namespace
{
// Each script has a name of its own, so the log shows which ones ran and in what order. The
// disabled script and the one with a feature must never appear there, and the nested blocks show
// whether a child's onLoad comes before its parent's.
const char* const scriptedApplication = R"xml(<application>
  <head>
    <script>headInline()</script>
    <script source="lib.js"/>
    <script disabled="true">disabledOne()</script>
    <script feature="never">filteredOne()</script>
    <style source="extra.xml"/>
  </head>
  <body onLoad="bodyLoad()">
    <block id="outer" onLoad="outerLoad()"><block id="inner" onLoad="innerLoad()"/></block>
  </body>
</application>)xml";

// extra.xml carries a script next to its style, which shows that a style document's scripts run as
// well.
MemorySkinSource makeScriptedSkin()
{
    return MemorySkinSource ("", {{"manifest.xml", "<application/>"},
                                  {"application.xml", scriptedApplication},
                                  {"lib.js", "libScript()"},
                                  {"extra.xml", "<styles><head><style><pad width=\"1\"/></style>"
                                                "<script>styleDocScript()</script></head></styles>"}});
}

struct ScriptOrderListener : maquillage::LayoutManagerListener
{
    explicit ScriptOrderListener (skin_testing::ScriptLog& scriptLog) : log (scriptLog) {}
    // Keeps what had run at the moment of the notice, so a test can later tell which scripts came
    // only after it.
    void layoutInitializationComplete (LayoutManager*) override { seenAtComplete = log.scripts(); }
    void layoutWillBeReInitialized (LayoutManager*, maquillage::SkinSource* const&) override {}

    // A reference, so the log has to outlive the listener.
    skin_testing::ScriptLog& log;
    juce::StringArray seenAtComplete;
};

// Calls the manager directly and not through its command manager, so the command has done its work
// on return, and the result tells whether the manager handled the id.
bool performCommand (LayoutManager& manager, int id)
{
    return manager.perform (juce::ApplicationCommandTarget::InvocationInfo (id));
}
} // namespace

TEST (LayoutManagerScripts, ScriptsRunInLoadOrderAndWaitForTheContext)
{
    // Declared before the manager, so that the recording engine is in place when scripting starts
    // and is taken away only after the manager is gone.
    skin_testing::ScopedRecordingEngine recording;
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    // Scripting needs no settings: null and the ids -1 are enough here.
    manager.initialise (nullptr, nullptr, -1, -1, false, true);
    ScriptOrderListener listener (*recording.log);
    manager.addListener (&listener);
    auto source = makeScriptedSkin();

    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    ASSERT_TRUE (manager.getGuiActionManager()->waitUntilIdle (5000));

    // An entry reads origin, bar, script. The first one, which the skin does not contain, sets
    // operating_system and ties this expectation to Linux. Head scripts follow in document order,
    // then the style document's script, then the onLoads from the inside out: inner, outer, body.
    // disabledOne() and filteredOne() are absent.
    EXPECT_EQ (recording.log->entries(),
               juce::StringArray ({"env|var operating_system = 'linux';", "application|headInline()",
                                   "lib.js|libScript()", "native:extra.xml|styleDocScript()",
                                   "native:onLoad|innerLoad()", "native:onLoad|outerLoad()",
                                   "native:onLoad|bodyLoad()"}));
    EXPECT_FALSE (listener.seenAtComplete.contains ("bodyLoad()")) << "the body's onLoad follows the notice";
    // The whole load shares one context, so what one script defines is there for the next.
    EXPECT_EQ (recording.log->contextsMade, 1);

    // "Reload style" walks the head again with the context in place: the inline and style-document
    // scripts run, the disabled and the filtered ones still do not.
    recording.log->clear();
    EXPECT_TRUE (performCommand (manager, LayoutManager::reloadStyleCommand));
    ASSERT_TRUE (manager.getGuiActionManager()->waitUntilIdle (5000));
    // The external lib.js is not run a second time, and the inline script is now noted under
    // "native" instead of "application".
    EXPECT_EQ (recording.log->entries(),
               juce::StringArray ("native|headInline()", "native:extra.xml|styleDocScript()"));

    // "Reload layout": only the elements' onLoads and the body's, at once.
    recording.log->clear();
    EXPECT_TRUE (performCommand (manager, LayoutManager::reloadLayoutCommand));
    // There is no wait before this comparison, so it also proves that these scripts ran before the
    // command returned.
    EXPECT_EQ (recording.log->entries(),
               juce::StringArray ("native:onLoad|innerLoad()", "native:onLoad|outerLoad()",
                                  "native:onLoad|bodyLoad()"));
    // The listener was declared after the manager and is destroyed before it, so it has to be
    // taken off the list first.
    manager.removeListener (&listener);
}

TEST (LayoutManagerScripts, WithoutScriptingNothingRunsAndConditionsAreFalse)
{
    // The recording engine is installed although scripting stays off, so that an empty log at the
    // end proves that nothing reached an engine.
    skin_testing::ScopedRecordingEngine recording;
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    auto source = makeScriptedSkin();

    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    // Without scripting there is no action manager at all; callers have to expect null, while the
    // script methods below can still be called and give an empty text, false or no effect.
    EXPECT_EQ (manager.getGuiActionManager(), nullptr);
    EXPECT_EQ (manager.executeScript ("1", "x", 0), "");
    EXPECT_FALSE (manager.evaluateScriptCondition ("true", "x", 0));
    manager.queueScript ("queued()", "x");
    EXPECT_TRUE (recording.log->scripts().isEmpty());
}

TEST (LayoutManagerScripts, ConditionsAreTrueOnlyForTrueAndNeverWithADelay)
{
    skin_testing::ScopedRecordingEngine recording;
    // Maps a script to the text the engine answers. The answer "1" would count as true in
    // JavaScript, but a condition compares with the text "true" and therefore fails.
    recording.log->answers = {{"yes()", "true"}, {"no()", "false"}, {"one()", "1"}};
    LayoutManager manager;
    manager.initialise (nullptr, nullptr, -1, -1, false, true);
    manager.queueScript ("setUp()", "x");

    EXPECT_TRUE (manager.evaluateScriptCondition ("yes()", "c", 0));
    EXPECT_FALSE (manager.evaluateScriptCondition ("no()", "c", 0));
    EXPECT_FALSE (manager.evaluateScriptCondition ("one()", "c", 0));
    EXPECT_FALSE (manager.evaluateScriptCondition ("yes()", "c", 50)) << "a delay schedules it instead";
    // Gives back the engine's answer as text, without the comparison that a condition makes.
    EXPECT_EQ (manager.executeScript ("yes()", "c", 0), "true");
}

TEST (LayoutCommands, CommandsAreListedDescribedAndPerformed)
{
    LayoutManager manager;
    // Scripting is off here: the commands and the command manager do not depend on it.
    manager.initialise (nullptr, nullptr, -1, -1, false, false);
    ASSERT_NE (manager.getCommandManager(), nullptr);
    EXPECT_EQ (manager.getCommandManager()->getFirstCommandTarget (0x2001), &manager);

    juce::Array<juce::CommandID> ids;
    manager.getAllCommands (ids);
    // The comparison includes the order, so the ids must be listed exactly in this sequence.
    EXPECT_EQ (ids, juce::Array<juce::CommandID> ({0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006}));

    // One row of the command table; the name is expected both as short name and as description.
    struct Expected
    {
        int id;
        const char* name;
        const char* category;
    };

    const Expected table[] = {{0x2001, "Reload layout and style", "Layout"},
                              {0x2002, "Reload layout", "Layout"},
                              {0x2003, "Reload style", "Layout"},
                              {0x2004, "Open layout", "Layout"},
                              {0x2005, "enableDebugTracking", "debug"},
                              {0x2006, "disableDebugTracking", "debug"}};

    for (auto& expected : table)
    {
        SCOPED_TRACE (expected.name);
        juce::ApplicationCommandInfo info (expected.id);
        manager.getCommandInfo (expected.id, info);
        EXPECT_EQ (info.shortName, expected.name);
        EXPECT_EQ (info.description, expected.name);
        EXPECT_EQ (info.categoryName, expected.category);
        // No flag set means that the command is neither disabled nor ticked.
        EXPECT_EQ (info.flags, 0);
        EXPECT_TRUE (info.defaultKeypresses.isEmpty()) << "no default keys without a debug window";
    }

    MemorySkinSource source (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml", "<application><head/><body><block id=\"a\"/></body></application>"}});
    skin_testing::registerTestWidgets (manager);
    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    // A SafePointer turns null when its component is deleted. That tells a rebuilt body from a
    // kept one even if the new body happened to get the old address, which comparing plain
    // pointers could miss.
    juce::Component::SafePointer<juce::Component> before (manager.getBodyComponent());

    EXPECT_TRUE (performCommand (manager, 0x2001));
    EXPECT_TRUE (performCommand (manager, 0x2002));
    EXPECT_NE (manager.getBodyComponent(), nullptr);
    EXPECT_EQ (before.getComponent(), nullptr) << "the layout was built again";
    // Taken again because the first body is gone by now; this one has to survive the style reload.
    juce::Component::SafePointer<juce::Component> laidOut (manager.getBodyComponent());
    // The value is set on the source, not in a document, so a reload that started the source
    // afresh would lose it.
    source.setKeywordParameterValue ("edited", "kept");
    EXPECT_TRUE (performCommand (manager, 0x2003));
    EXPECT_NE (laidOut.getComponent(), nullptr) << "\"Reload style\" keeps the tree";
    EXPECT_EQ (source.getKeywordParameterValue ("edited"), "kept") << "the reloads keep the values";
    EXPECT_TRUE (performCommand (manager, 0x2001));
    EXPECT_EQ (source.getKeywordParameterValue ("edited"), "kept");
    // The command is listed in the table above, yet performing it answers false, just like the
    // unknown id 0x2007 below.
    EXPECT_FALSE (performCommand (manager, 0x2004)) << "\"Open layout\" has no action";
    EXPECT_TRUE (performCommand (manager, 0x2005));
    EXPECT_TRUE (performCommand (manager, 0x2006));
    EXPECT_FALSE (performCommand (manager, 0x2007));
}

TEST (LayoutRequests, TheFirstRequestOfANameIsKeptAndUnknownNamesAnswerFalse)
{
    // Notes the arguments it is asked with, so a test sees which of two requests of the same name
    // was called.
    struct Answering : maquillage::Request
    {
        Answering (const juce::String& requestName, bool answerToGive)
            : Request (requestName), answer (answerToGive)
        {
        }
        bool handleRequest (const juce::String& argument) override
        {
            asked.add (argument);
            return answer;
        }
        bool answer;
        juce::StringArray asked;
    };

    LayoutManager manager;
    // Same name, opposite answers: the result true can only come from the first.
    Answering first ("canExport", true), second ("canExport", false);
    manager.registerRequest (&first);
    manager.registerRequest (&second);

    EXPECT_TRUE (manager.answerRequest ("canExport", "wav"));
    EXPECT_EQ (first.asked, juce::StringArray ("wav"));
    EXPECT_TRUE (second.asked.isEmpty());
    EXPECT_FALSE (manager.answerRequest ("unknown", "wav"));
    EXPECT_TRUE (manager.unregisterRequest ("canExport"));
    // The second request was not kept in reserve. Once the first is removed the name is unknown,
    // so removing it again and asking for it both answer false.
    EXPECT_FALSE (manager.unregisterRequest ("canExport"));
    EXPECT_FALSE (manager.answerRequest ("canExport", "wav"));
}

namespace
{
// A widget that notes the addresses of the values it is sent; the values themselves are not kept.
struct ValueWidget : skin_testing::TypedWidget
{
    ValueWidget() : TypedWidget ("valued") {}
    void setControlValue (const control::ControlAddress& address, const control::ControlValue&) override
    {
        received.add (address.toString());
    }
    juce::StringArray received;
};
} // namespace

TEST (LayoutManagerScripts, AKnownControlsValueReachesItsWidget)
{
    control::ControlCenter centre;
    // Defines modifier 1 under the name ShiftLogic. The skin refers to it as mod(ShiftLogic), and
    // the address expected below is built from the same number 1.
    centre.defineModifier (1, "ShiftLogic", "Shift Logic ", control::ControlValue::Kind::logic);
    torvane_program::AliasRegistry registry;
    registry.registerControllable (centre);

    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    // The type name has to match the element's tag in the skin, <valued>, for the factory to make
    // this widget.
    manager.getComponentFactory().registerWidgetType ("valued",
                                                      [] { return std::make_unique<ValueWidget>(); });
    // The translator turns the names written in controlAddress into addresses, so it has to be set
    // before the skin is loaded.
    manager.setAliasTranslator (&registry);
    MemorySkinSource source ("",
                             {{"manifest.xml", "<application/>"},
                              {"application.xml", "<application><body>"
                                                  "<valued id=\"shift\" controlAddress=\"mod(ShiftLogic)\"/>"
                                                  "<valued id=\"none\" controlAddress=\"mod(Nobody)\"/>"
                                                  "</body></application>"}});
    auto* console = maquillage::DeveloperConsole::getInstance();
    console->clear();

    ASSERT_EQ (manager.loadSkin (&source, -1, true, false, true, nullptr), 0);
    auto* shift = dynamic_cast<ValueWidget*> (manager.getComponents ("shift")[0]->getComponent());
    ASSERT_NE (shift, nullptr);
    // Compares the whole list, so the value must have arrived exactly once during the load.
    EXPECT_EQ (
        shift->received,
        juce::StringArray (control::ControlAddress (control::ControlAddress::modifierTag, 1).toString()));
    // An unknown control does not prevent its widget: the node is built, receives no value, and
    // the console names the control.
    auto* none = dynamic_cast<ValueWidget*> (manager.getComponents ("none")[0]->getComponent());
    EXPECT_TRUE (none->received.isEmpty());
    EXPECT_TRUE (console->getText().contains ("Using unregistered control: mod(Nobody)"))
        << console->getText();
    manager.setAliasTranslator (nullptr);
}

TEST (LayoutManagerSettings, PersistentNodesComeBackFromTheStoreAndAreSavedAgain)
{
    skin_testing::TemporarySkinSettings settings;
    // The text of one saved state. The numbers 12, 34, 56 and 78 all differ, so a mixed-up field
    // would show in the checks at the end.
    const auto saved = maquillage::InternalSettings::toDocumentText (
        []
        {
            juce::PropertySet state;
            state.setValue ("displayedStyle.xPosition", 12);
            state.setValue ("displayedStyle.yPosition", 34);
            state.setValue ("displayedStyle.height", 56);
            state.setValue ("displayedStyle.width", 78);
            state.setValue ("describedStyle.isOnDesktop", 0);
            return *state.createXml ("panel");
        }());
    {
        // The states are nested documents: a node's state is turned into text, stored under the
        // node's id, and the whole set is turned into text again as one setting. Both ids receive
        // the same text, so after saving a change can be told from a value left alone.
        juce::PropertySet store;
        store.setValue ("panel", saved);
        store.setValue ("folded", saved);
        settings.manager->setValue (skin_testing::SkinSettingsProvider::kInternalSettingsId,
                                    settings::PropertyValue (maquillage::InternalSettings::toDocumentText (
                                        *store.createXml ("maquillageInternalSettings"))));
    }

    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    manager.initialise (nullptr, settings.manager.get(),
                        skin_testing::SkinSettingsProvider::kInternalSettingsId,
                        skin_testing::SkinSettingsProvider::kDataSourcesSettingsId, false, false);
    EXPECT_TRUE (manager.getInternalSettings().isBound());
    // Only nodes of the class keep are persistent; "plain" is there to show that other nodes are
    // not stored.
    MemorySkinSource source (
        "", {{"manifest.xml", "<application/>"}, {"application.xml", R"(<application><head><style>
                                      <keep persistantState="true"/></style></head>
                                      <body><block id="panel" class="keep"/><block id="folded" class="keep"/>
                                      <block id="plain"/></body></application>)"}});
    ASSERT_EQ (manager.loadSkin (&source, -1, true, false, true, nullptr), 0);

    auto* panel = manager.getComponents ("panel")[0];
    EXPECT_EQ (manager.getPersistentComponents().size(), 2);
    EXPECT_TRUE (manager.getPersistentComponents().contains (panel));

    // The solver has laid the nodes out since; saving writes their states now, except for a node whose
    // displayed height is 0, which keeps the state saved before.
    panel->displayedStyle.height = 99;
    // Gives the two nodes the two outcomes of saving: "panel" with height 99 is written anew,
    // "folded" with height 0 is passed over.
    manager.getComponents ("folded")[0]->displayedStyle.height = 0;
    manager.saveState();

    // A second manager reads the same settings, so the checks see what really reached the store
    // and not what the first manager still has in memory.
    LayoutManager reader;
    reader.initialise (nullptr, settings.manager.get(),
                       skin_testing::SkinSettingsProvider::kInternalSettingsId,
                       skin_testing::SkinSettingsProvider::kDataSourcesSettingsId, false, false);
    auto panelState = reader.getInternalXmlValue ("panel");
    ASSERT_NE (panelState, nullptr);
    EXPECT_EQ (panelState->getTagName(), "panel");
    juce::PropertySet restored;
    restored.restoreFromXml (*panelState);
    EXPECT_EQ (restored.getIntValue ("displayedStyle.height"), 99);
    // Equal to the original text, which shows that the old state was kept and not written again
    // with a height of 0.
    EXPECT_EQ (reader.getInternalValue ("folded"), saved);
    EXPECT_FALSE (reader.getInternalSettings().containsKey ("plain"));

    maquillage::LayoutComponent node;
    // Restoring works on a node without a manager. The displayed values that were saved become the
    // described ones, and the desktop bounds are put together as x, y, width, height: "12 34 78
    // 56", although the height was stored before the width. The parsed document is a temporary
    // that lasts until the call ends, so the plain pointer is valid for the whole call.
    node.restoreState (juce::parseXML (saved).get());
    EXPECT_EQ (node.describedStyle.x.getValue(), 12);
    EXPECT_EQ (node.describedStyle.y.getValue(), 34);
    EXPECT_EQ (node.describedStyle.height.getValue(), 56);
    EXPECT_EQ (node.describedStyle.width.getValue(), 78);
    EXPECT_EQ (node.desktopBounds, "12 34 78 56");
}

TEST (LayoutManagerScripts, WithScriptingASwitchShowsItsDefaultCaseAfterTheBuild)
{
    skin_testing::ScopedRecordingEngine recording;
    // The switch s marks its third case as default and t marks none. As the default is not the
    // first case, the result shows which of the two rules was applied.
    const char* const application = R"xml(<application><body>
      <block id="a" switchId="s" switchCaseId="a"/><block id="b" switchId="s" switchCaseId="b"/>
      <block id="c" switchId="s" switchCaseId="c" defaultCase="true"/>
      <block id="x" switchId="t" switchCaseId="x"/><block id="y" switchId="t" switchCaseId="y"/>
    </body></application>)xml";

    for (const auto scripting : {false, true})
    {
        SCOPED_TRACE (scripting);
        // A new manager for each round, so that no switch state carries over from the run without
        // scripting.
        LayoutManager manager;
        skin_testing::registerTestWidgets (manager);
        manager.initialise (nullptr, nullptr, -1, -1, false, scripting);
        MemorySkinSource source ("", {{"manifest.xml", "<application/>"}, {"application.xml", application}});
        ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);

        // A missing node counts as not visible, so only the checks that expect true also prove
        // that the node exists.
        auto visible = [&manager] (const char* id)
        {
            auto* node = manager.getComponent (id, false);
            return node != nullptr && node->describedStyle.visible.getValue();
        };

        // Without scripting the first case, a, stays on show in spite of the default; with
        // scripting c has replaced it. Nothing is waited for, so the switch has happened by the
        // time loadSkin returns.
        EXPECT_EQ (manager.getCurrentSwitchCase ("s"), scripting ? "c" : "a");
        EXPECT_EQ (visible ("c"), scripting);
        EXPECT_EQ (visible ("a"), !scripting);
        EXPECT_FALSE (visible ("b"));
        EXPECT_EQ (manager.getCurrentSwitchCase ("t"), "x") << "no default: the first case stays";
        EXPECT_TRUE (visible ("x"));
    }
}
