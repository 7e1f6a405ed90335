#include "skin/tests/support/ScriptedSkins.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using maquillage::LayoutComponent;
using skin_testing::ScriptedSkin;

namespace
{
juce::StringArray classesOf (const LayoutComponent& node)
{
    juce::StringArray names;

    for (int i = 0; i < node.describedStyle.classes.size(); ++i)
        names.add (node.describedStyle.classes[i].getText());

    return names;
}

bool isAnimating (juce::Component* component)
{
    return juce::Desktop::getInstance().getAnimator().isAnimating (component);
}

int countLayoutChildren (const juce::Component& component)
{
    int count = 0;

    for (auto* child : component.getChildren())
        count += dynamic_cast<const LayoutComponent*> (child) != nullptr ? 1 : 0;

    return count;
}
} // namespace

TEST (ComponentScriptFunctions, ClassFlagsChooseTheRelayoutAndItsAnimation)
{
    struct Case
    {
        const char* call;
        int width;
        bool animating;
    };

    // The class "wide" makes the node 300 wide: laid out at once, animated towards it, or not at all.
    const Case cases[] = {{"addClass('n', 'wide')", 300, false},
                          {"addClass('n', 'wide', false)", 200, false},
                          {"addClass('n', 'wide', true, true)", 200, true},
                          {"modifyClasses('n', 'box', 'wide')", 300, false},
                          {"modifyClasses('n', 'box', 'wide', false)", 200, false}};

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.call);
        ScriptedSkin skin (R"(<scripted id="n" class="box"/>)");
        ASSERT_EQ (skin.loadResult, 0);
        auto* node = skin.node ("n");
        skin.settle (c.call);
        EXPECT_TRUE (classesOf (*node).contains ("wide"));
        EXPECT_EQ (node->getWidth(), c.width);
        EXPECT_EQ (isAnimating (node), c.animating);
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);
    }
}

TEST (ComponentScriptFunctions, ClassesAreAddedOnceRestyledAgainAndSwapped)
{
    ScriptedSkin skin (R"(<scripted id="n" class="box"/><plain id="bare" class="box"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto* node = skin.node ("n");
    auto* widget = skin.widget ("n");

    skin.settle ("addClass('n', 'A A')");
    EXPECT_EQ (classesOf (*node), juce::StringArray ("box", "A"));
    const auto styled = widget->stylesApplied;
    skin.settle ("addClass('n', 'A A')");
    EXPECT_EQ (classesOf (*node), juce::StringArray ("box", "A"));
    EXPECT_GT (widget->stylesApplied, styled) << "restyled even so";

    skin.settle ("modifyClasses('n', 'A', 'B')");
    EXPECT_EQ (classesOf (*node), juce::StringArray ("box", "B"));
    skin.settle ("removeClass('n', 'box B')");
    EXPECT_TRUE (classesOf (*node).isEmpty());

    EXPECT_EQ (skin.run ("hasClass('bare', 'box') + ' ' + hasClass('n', 'box')"), "false false");
    skin.settle ("addClass('n', 'B')");
    EXPECT_EQ (skin.run ("hasClass('n', 'B') + ' ' + hasClass('nothing', 'B')"), "true false");

    skin.settle ("editStyleClass('B', 'height', '44')");
    EXPECT_EQ (node->getHeight(), 44);
}

TEST (ComponentScriptFunctions, UpdateLayoutLaysOutTheBodyAnimatedOrOneIdAtOnce)
{
    ScriptedSkin skin (
        R"(<scripted id="box" class="box"><scripted id="inner" class="A"/></scripted><scripted id="free" class="A"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto* inner = skin.node ("inner");
    auto* free = skin.node ("free");

    // Heights changed behind the solver's back show only where a pass runs.
    inner->describedStyle.height = 30;
    free->describedStyle.height = 30;
    skin.settle ("updateLayout(false, 'box')");
    EXPECT_EQ (inner->getHeight(), 30);
    EXPECT_EQ (free->getHeight(), 10) << "only the node of the id";
    EXPECT_FALSE (isAnimating (inner));

    skin.settle ("updateLayout(true)");
    EXPECT_TRUE (isAnimating (free)) << "the whole body, animated";
    EXPECT_TRUE (testing_support::waitUntil ([free] { return free->getHeight() == 30; }));

    free->describedStyle.height = 50;
    skin.settle ("updateLayout(false, 'nothing')");
    EXPECT_EQ (free->getHeight(), 50) << "an id without a node lays out the body";
    free->describedStyle.height = 60;
    skin.settle ("updateWholeLayout()");
    EXPECT_EQ (free->getHeight(), 60);

    free->describedStyle.height = 70;
    skin.settle ("preventLayoutUpdate(true); updateWholeLayout()");
    EXPECT_EQ (free->getHeight(), 60) << "held back";
    skin.settle ("preventLayoutUpdate(false); preventComponentMotion(true); updateWholeLayout()");
    EXPECT_EQ (free->getHeight(), 60) << "computed but not moved";
    EXPECT_EQ (free->displayedStyle.height.getValue(), 70);
    skin.settle ("preventComponentMotion(false)");
}

TEST (ComponentScriptFunctions, IdListsShowHideAndActivateTheFirstNodeOfEachId)
{
    ScriptedSkin skin (R"(<scripted id="a"/><scripted id="b"/><scripted id="c"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto visible = [&skin] (const char* id) { return skin.node (id)->describedStyle.visible.getValue(); };

    skin.settle ("setComponentsVisibility(['a', 'b', 'nothing'], false)");
    EXPECT_FALSE (visible ("a"));
    EXPECT_FALSE (visible ("b"));
    EXPECT_TRUE (visible ("c"));
    skin.settle ("setComponentsVisibility('c', false); setComponentsVisibility(['a'], 1)");
    EXPECT_FALSE (visible ("c"));
    EXPECT_TRUE (visible ("a"));

    skin.settle ("setComponentsActive(['a', 'c'], true); setTemplateArgument(['b'], 'key', 'v')");
    EXPECT_TRUE (skin.widget ("a")->value.getLogic());
    EXPECT_TRUE (skin.widget ("c")->value.isLogic());
    EXPECT_FALSE (skin.widget ("b")->value.isValid());
    EXPECT_EQ (skin.node ("b")->getTemplateArguments()["key"], "v");
}

TEST (ComponentScriptFunctions, TreeEditsAppendRemoveAndMoveNodes)
{
    ScriptedSkin skin (R"(<scripted id="box"><scripted id="m"/></scripted><scripted id="dest"><scripted id="d1"/></scripted>
        <scripted id="gone"/><scripted id="faded" class="A"/><scripted id="list"><scripted id="l1"/><scripted id="l2"/></scripted>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto* box = skin.node ("box");
    auto* dest = skin.node ("dest");

    skin.settle ("appendChild('box', '<scripted id=\"added\"/>'); appendChild('box', '<scripted id=\"x\">')");
    EXPECT_EQ (countLayoutChildren (*box), 2) << "the malformed text adds nothing";
    EXPECT_EQ (skin.node ("added")->getParentComponent(), box);

    skin.settle ("moveComponent('m', 'dest', '', '')");
    EXPECT_EQ (dest->getChildComponent (dest->getNumChildComponents() - 1), skin.node ("m"));
    skin.settle ("moveComponent('added', 'dest')");
    EXPECT_EQ (dest->getChildComponent (dest->getNumChildComponents() - 1), skin.node ("added"));

    auto* fadedParent = skin.node ("faded")->getParentComponent();
    const auto childrenBefore = fadedParent->getNumChildComponents();
    skin.settle ("removeChild('gone', 0); removeChild('faded', 250); removeAllChildren('list', 0)");
    EXPECT_EQ (skin.node ("gone"), nullptr);
    EXPECT_EQ (skin.node ("faded"), nullptr) << "the node leaves at once, its picture fades";
    EXPECT_EQ (fadedParent->getNumChildComponents(), childrenBefore - 1) << "its snapshot took its place";
    EXPECT_EQ (countLayoutChildren (*skin.node ("list")), 0);
    EXPECT_NE (skin.node ("list"), nullptr);
    EXPECT_TRUE (
        testing_support::waitUntil ([fadedParent, childrenBefore]
                                    { return fadedParent->getNumChildComponents() == childrenBefore - 2; }));
}

TEST (ComponentScriptFunctions, ScrollingIsAtOnceOrAnimatedWithItsEndScriptRunOnce)
{
    ScriptedSkin skin (R"(<scripted id="pane" class="pane"><scripted class="tall"/></scripted><scripted id="p"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto* pane = skin.node ("pane");

    skin.settle ("var ended = 0; scrollComponentTo('pane', 0, 200); scrollComponentTo('p', 0, 200);"
                 "scrollComponentTo('nothing', 0, 200)");
    EXPECT_EQ (pane->getViewportY(), 200);
    EXPECT_EQ (pane->getViewportX(), 0);

    const auto start = std::chrono::steady_clock::now();
    skin.settle ("scrollComponentTo('pane', 0, 400, 300, 'ended++')");
    EXPECT_LT (pane->getViewportY(), 400);
    ASSERT_TRUE (testing_support::waitUntil ([&skin] { return skin.run ("ended") == "1"; }));
    EXPECT_GE (std::chrono::steady_clock::now() - start, std::chrono::milliseconds (300));
    EXPECT_EQ (pane->getViewportY(), 400);
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_EQ (skin.run ("ended"), "1");
}

TEST (ComponentScriptFunctions, ASynchronousMethodCallGivesUpOnABusyMessageThreadAndNeverWaitsInALoad)
{
    ScriptedSkin skin (R"(<scripted id="go"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto& actions = *skin.manager.getGuiActionManager();

    skin.settle ("invokeMethod('go', 'press', 'now'); invokeMethod('go', 'plain')");
    EXPECT_EQ (skin.widget ("go")->calls, juce::StringArray ("press(now)", "plain()"));

    // This thread stays busy until the script thread is idle: the call returns after its second.
    const auto start = std::chrono::steady_clock::now();
    actions.executeScriptAsynchronously ("invokeMethodSync('go', 'press', 'late')", "t");
    ASSERT_TRUE (actions.waitUntilIdle (5000));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE (waited, std::chrono::milliseconds (maquillage::LayoutManager::kMessageThreadWaitMs - 50));
    EXPECT_LT (waited, std::chrono::milliseconds (3000));
    testing_support::drainMessages();
    EXPECT_TRUE (skin.widget ("go")->calls.contains ("press(late)"));

    // The body's onLoad runs while the skin loads: the call goes without waiting for the message thread.
    ScriptedSkin loading (R"x(<scripted id="go" onLoad="invokeMethodSync('go', 'press', 'load')"/>)x");
    const auto loadStart = std::chrono::steady_clock::now();
    ASSERT_EQ (loading.manager.loadSkin (&loading.source, -1, true, true, true, nullptr), 0);
    EXPECT_LT (std::chrono::steady_clock::now() - loadStart,
               std::chrono::milliseconds (maquillage::LayoutManager::kMessageThreadWaitMs));
    testing_support::drainMessages();
    EXPECT_TRUE (loading.widget ("go")->calls.contains ("press(load)"));
}

TEST (ComponentScriptFunctions, QueriesOfModalStateMouseKeysAndCasesAnswerFromTheMessageThread)
{
    ScriptedSkin skin (R"(<scripted id="over"/><scripted id="sw">
        <scripted id="one" switchId="s" switchCaseId="one"/><scripted id="two" switchId="s" switchCaseId="two"/></scripted>)");
    ASSERT_EQ (skin.loadResult, 0);

    EXPECT_EQ (
        skin.run ("isModalComponentPresent() + ' ' + isMouseOver('over') + ' ' + isMouseOver('nothing')"),
        "false false false");
    EXPECT_EQ (skin.run ("typeof getActiveTouchbar() + getActiveTouchbar()"), "string");
    skin.settle ("setActiveTouchbar('none')");

    juce::Component modal;
    modal.enterModalState (false);
    EXPECT_EQ (skin.run ("isModalComponentPresent()"), "true");
    skin.settle ("exitModalState()");
    EXPECT_FALSE (modal.isCurrentlyModal());
    EXPECT_EQ (skin.run ("isModalComponentPresent()"), "false");

    const auto held = juce::ModifierKeys::currentModifiers;
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (skin.run ("isCopyModifierKeyDown()"), "true");
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::altModifier);
    EXPECT_EQ (skin.run ("isCopyModifierKeyDown()"), "false");
    juce::ModifierKeys::currentModifiers = held;

    EXPECT_EQ (skin.manager.getCurrentSwitchCase ("s"), "one");
    skin.settle ("switchCase('s', 'two')");
    EXPECT_EQ (skin.manager.getCurrentSwitchCase ("s"), "two");
    EXPECT_TRUE (skin.node ("two")->describedStyle.visible.getValue());
    EXPECT_FALSE (skin.node ("one")->describedStyle.visible.getValue());
}
