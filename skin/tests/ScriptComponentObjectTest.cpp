/*
 * Runs script text against small skins and checks what the component objects answer and what
 * reaches the nodes behind them. Each test loads a layout, asserts that loadResult is 0, and then
 * compares a script's last value, as text, or looks at the node's described style, its widget and
 * its position. Variables declared in one script stay for the later scripts of the same skin. A
 * script that writes a property and reads it back may still see the old value, so many checks
 * write with settle and read with a second script.
 */
#include "skin/tests/support/ScriptedSkins.h"

#include "skin/style/LayoutColor.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::LayoutPosition;
using skin_testing::ScriptedSkin;

namespace
{
struct ScriptCase
{
    const char* script;
    const char* answer;
};

// The cases run in order on one skin, so a case sees what earlier ones changed. A wrong answer is
// reported with its script and the rest still run.
void expectAnswers (ScriptedSkin& skin, std::initializer_list<ScriptCase> cases)
{
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        EXPECT_EQ (skin.settle (c.script), c.answer);
    }
}
} // namespace

TEST (ScriptComponentObject, GetComponentBindsTheFirstNodeOfAnIdAndAnswersUndefinedForNone)
{
    ScriptedSkin skin (R"(<scripted id="twin" class="box"/><scripted id="twin" class="wide"/><scripted id="other"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    skin.widget ("twin", 0)->text = "first";
    skin.widget ("twin", 1)->text = "second";

    // Width 200 comes from the class of the first twin. Each call makes a new object, so comparing
    // two of them gives false. 47 is the number of enumerable properties a script sees, and it
    // changes when a property is added or removed.
    expectAnswers (skin, {{"typeof getComponent('nothing')", "undefined"},
                          {"typeof getComponent('')", "undefined"},
                          {"typeof getComponent()", "undefined"},
                          {"getComponent('twin').text", "first"},
                          {"getComponent('twin').width", "200"},
                          {"getComponent('twin') === getComponent('twin')", "false"},
                          {"Object.keys(getComponent('twin')).length", "47"}});

    // Without an argument the id looked up is "undefined".
    skin.settle ("appendChild('other', '<scripted id=\"undefined\"/>')");
    EXPECT_EQ (skin.run ("typeof getComponent()"), "object");
}

TEST (ScriptComponentObject, AGroupShowsOrHidesEveryNodeOfItsIdsAndAlwaysReadsVisible)
{
    ScriptedSkin skin (R"(<scripted id="twin"/><scripted id="twin"/><scripted id="other"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto hidden = [&skin] (const char* id, int index)
    { return !skin.node (id, index)->describedStyle.visible.getValue(); };

    // Writing false hides both nodes, yet the read in the same script answers true: the group's
    // visible does not report the state of its nodes.
    EXPECT_EQ (skin.settle ("var g = getComponents('twin'); g.visible = false; g.visible + ' ' + g.ids"),
               "true twin");
    EXPECT_TRUE (hidden ("twin", 0));
    EXPECT_TRUE (hidden ("twin", 1));
    EXPECT_FALSE (hidden ("other", 0));

    // "ids" is read at every write: a changed one retargets the group, a deleted one disables it.
    skin.settle ("g.ids = 'other'; g.visible = false");
    EXPECT_TRUE (hidden ("other", 0));
    skin.settle ("delete g.ids; g.visible = true");
    // The nodes were hidden before, so staying hidden shows that the last write of true reached
    // none of them.
    EXPECT_TRUE (hidden ("other", 0));
    EXPECT_TRUE (hidden ("twin", 0));
}

TEST (ScriptComponentObject, PositionsTakeTextFormsOrWrappedPixelsAndBoundsClearOnUndefined)
{
    ScriptedSkin skin (R"(<scripted id="p" class="box"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    const auto& style = skin.node ("p")->describedStyle;

    struct Case
    {
        const char* script;
        const LayoutPosition& position;
        bool set;
        int unit, value;
    };

    // Numbers are cut to whole pixels and wrapped to 32 bits: 12.9 gives 12, 4294967301 is 2^32 +
    // 5 and gives 5, -2147483649 is one below the lowest int and gives 2147483647. An empty text
    // unsets x, but undefined sets it to 0; for minX undefined clears the bound. The text auto is
    // kept as kAuto with the percent unit.
    const Case cases[] = {
        {"c.x = '50%'", style.x, true, LayoutPosition::unitPercent, 50},
        {"c.x = 12.9", style.x, true, LayoutPosition::unitPixels, 12},
        {"c.x = ''", style.x, false, LayoutPosition::unitPixels, 0},
        {"c.x = undefined", style.x, true, LayoutPosition::unitPixels, 0},
        {"c.x = 4294967301", style.x, true, LayoutPosition::unitPixels, 5},
        {"c.x = -2147483649", style.x, true, LayoutPosition::unitPixels, 2147483647},
        {"c.x = new String('40')", style.x, true, LayoutPosition::unitPixels, 40},
        {"c.minX = 7; c.minX = undefined", style.minX, false, LayoutPosition::unitPixels, 0},
        {"c.maxHeight = null", style.maxHeight, true, LayoutPosition::unitPixels, 0},
        {"c.minX = 'auto'", style.minX, true, LayoutPosition::unitPercent, LayoutPosition::kAuto},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.script);
        skin.settle (juce::String ("var c = getComponent('p'); ") + c.script);
        EXPECT_EQ (c.position.isSet(), c.set);
        EXPECT_EQ (c.position.getUnit(), c.unit);
        EXPECT_EQ (c.position.getValue(), c.value);
    }

    EXPECT_EQ (skin.run ("getComponent('p').minX"), "-1") << "the value auto stores";

    // A read shows the displayed value, which changes with the relayout on the message thread.
    const auto shown = juce::String (skin.node ("p")->displayedStyle.x.getValue());
    // If 30 were already shown, the next check could not tell the old value from the new one.
    ASSERT_NE (shown, "30");
    EXPECT_EQ (skin.settle ("var c = getComponent('p'); c.x = 30; c.x"), shown);
    EXPECT_EQ (skin.run ("getComponent('p').x"), "30");
    EXPECT_EQ (skin.node ("p")->getX(), 30);
}

TEST (ScriptComponentObject, ColoursAndIntegersGoThroughTheirTextForms)
{
    ScriptedSkin skin (R"(<scripted id="p" class="box"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    const auto& style = skin.node ("p")->describedStyle;

    EXPECT_EQ (skin.run ("getComponent('p').borderColor"), "00000000") << "the default, never set";
    skin.settle (
        "var c = getComponent('p'); c.backgroundColor = 255; c.borderColor = 'FFFF0000';"
        "c.marginTop = '12px'; c.marginLeft = 'abc'; c.paddingLeft = 3.9; c.backgroundImage = 'pic.png'");
    // The number 255 is turned into text and parsed as a colour expression, so it must equal what
    // "255" gives.
    EXPECT_EQ (style.backgroundColor.getColour(), maquillage::parseColourExpression ("255"));
    EXPECT_TRUE (style.backgroundColor.isSet());

    // Integers are taken from the start of the text: "12px" gives 12, "abc" gives 0 and 3.9 gives
    // 3.
    expectAnswers (skin, {{"getComponent('p').borderColor", "FFFF0000"},
                          {"getComponent('p').marginTop", "12"},
                          {"getComponent('p').marginLeft", "0"},
                          {"getComponent('p').paddingLeft", "3"},
                          {"getComponent('p').backgroundImage", "pic.png"}});
    // A text without digits still counts as a write: the margin is 0 but set.
    EXPECT_TRUE (style.marginLeft.isSet());
}

TEST (ScriptComponentObject, ActiveAndValueReadOnlyTheirOwnKindOfWidgetValue)
{
    ScriptedSkin skin (R"(<scripted id="w"/><plain id="bare"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto& value = skin.widget ("w")->value;

    struct Case
    {
        control::ControlValue held;
        const char* answer;
    };

    // Each property answers only for its own kind: an integer 7 leaves active false, a logic true
    // leaves value 0, and an empty value gives both defaults.
    const Case cases[] = {{control::ControlValue (control::ControlValue::integerTag, 7), "false 7"},
                          {control::ControlValue (control::ControlValue::logicTag, true), "true 0"},
                          {control::ControlValue(), "false 0"}};

    for (auto& c : cases)
    {
        value = c.held;
        EXPECT_EQ (skin.run ("var c = getComponent('w'); c.active + ' ' + c.value"), c.answer);
    }

    EXPECT_EQ (skin.run ("var b = getComponent('bare'); b.active + ' ' + b.value"), "false 0")
        << "no widget value";

    // A write replaces the held value together with its kind: the non-empty text 'yes' makes it
    // logic and true, the next write makes it an integer.
    skin.settle ("getComponent('w').active = 'yes'");
    EXPECT_TRUE (value.isLogic() && value.getLogic());
    skin.settle ("getComponent('w').value = 5.7");
    EXPECT_TRUE (value.isInteger());
    EXPECT_EQ (value.getInteger(), 5);
    skin.settle ("getComponent('w').value = '9 lives'");
    EXPECT_EQ (value.getInteger(), 9);
}

TEST (ScriptComponentObject, TextsStatesAndTheDropHighlightClassReachTheNode)
{
    ScriptedSkin skin (R"(<scripted id="p" class="box"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto* node = skin.node ("p");

    skin.settle ("var c = getComponent('p'); c.text = 'hi'; c.tooltip = 'tip'; c.enabled = false;"
                 "c.dropHighlightClass = 'wide'");
    EXPECT_EQ (skin.widget ("p")->text, "hi");
    EXPECT_EQ (skin.widget ("p")->getTooltip(), "tip");
    EXPECT_FALSE (node->isEnabled());

    // The order of the last two rows matters. animateVisible is read in the script that sets
    // visible to 0 and still answers true; the following script sees false. dropHighlightClass
    // answers an empty text although 'wide' was just written.
    expectAnswers (skin, {{"getComponent('p').text", "hi"},
                          {"getComponent('p').tooltip", "tip"},
                          {"getComponent('p').enabled", "false"},
                          {"getComponent('p').dropHighlightClass", ""},
                          {"getComponent('p').visible", "true"},
                          {"getComponent('p').visible = 0; getComponent('p').animateVisible", "true"},
                          {"getComponent('p').animateVisible", "false"}});
    EXPECT_FALSE (node->describedStyle.visible.getValue());
}

TEST (ScriptComponentObject, ViewportsScrollOnlyWhereThereIsOne)
{
    ScriptedSkin skin (
        R"(<scripted id="p" class="box"/><scripted id="pane" class="pane"><scripted class="tall"/></scripted>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto* pane = skin.node ("pane");
    ASSERT_TRUE (pane->hasViewport());

    // Without a viewport the writes are dropped and both offsets read 0.
    EXPECT_EQ (skin.settle ("var c = getComponent('p'); c.viewportX = 40; c.viewportY = 40; c.viewportX"),
               "0");
    EXPECT_EQ (skin.run ("getComponent('p').viewportY"), "0");

    skin.settle ("getComponent('pane').viewportY = 50");
    EXPECT_EQ (pane->getViewportY(), 50);
    EXPECT_EQ (skin.run ("getComponent('pane').viewportY"), "50");

    skin.settle ("getComponent('pane').animateViewportY = 200");
    // Read straight after the script, the offset must still be on its way from 50 to 200; a jump
    // to the target would fail here.
    EXPECT_LT (pane->getViewportY(), 200) << "animated";
    EXPECT_TRUE (testing_support::waitUntil ([pane] { return pane->getViewportY() == 200; }));
}

TEST (ScriptComponentObject, DesktopFlagsAndScreenPositionsUseTheNodesWindow)
{
    ScriptedSkin skin (
        R"(<scripted id="p" class="box"/><scripted id="frame" class="shifted"><scripted id="in"/></scripted>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto* node = skin.node ("p");
    auto* inner = skin.node ("in");

    EXPECT_EQ (skin.run ("getComponent('in').xRelativeToScreen"),
               juce::String (inner->getScreenPosition().x));
    EXPECT_EQ (skin.run ("getComponent('in').yRelativeToScreen"),
               juce::String (inner->getScreenPosition().y));

    // The expected x is point (40, 0) of the host window in the inner node's coordinates. Since
    // the frame is shifted this is not 40, so a write without the conversion would be noticed.
    const auto inWindow = inner->getLocalPoint (&skin.host, juce::Point<int> (40, 0)).x;
    EXPECT_NE (inWindow, 40) << "the frame is shifted";
    skin.settle ("getComponent('in').xRelativeToScreen = '40'");
    EXPECT_FALSE (inner->describedStyle.x.isSet()) << "a text changes nothing";
    skin.settle ("getComponent('in').xRelativeToScreen = 40");
    EXPECT_EQ (inner->describedStyle.x.getValue(), inWindow);

    EXPECT_EQ (skin.settle ("var c = getComponent('p'); c.desktopFlags = 2; c.desktopFlags"), "0");
    EXPECT_EQ (skin.run ("getComponent('p').desktopFlags"), "2");
    skin.settle ("getComponent('p').isOnDesktop = 1");
    ASSERT_TRUE (node->isOnDesktop());
    // The transparency bit is masked out, because the window may carry it besides the flags the
    // script asked for.
    EXPECT_EQ (node->getPeer()->getStyleFlags() & ~juce::ComponentPeer::windowIsSemiTransparent, 2);
    EXPECT_EQ (skin.run ("getComponent('p').isOnDesktop"), "1");
    skin.settle ("getComponent('p').isOnDesktop = 0");
    EXPECT_FALSE (node->isOnDesktop());
}

TEST (ScriptComponentObject, AnObjectWhoseNodeWentReadsUndefinedAndIgnoresWrites)
{
    ScriptedSkin skin (R"(<scripted id="p" class="box"/><scripted id="q" class="box"/>)");
    ASSERT_EQ (skin.loadResult, 0);

    skin.run ("var held = getComponent('p'); var kept = getComponent('q');");
    skin.settle ("removeChild('p', 0)");
    ASSERT_EQ (skin.node ("p"), nullptr);
    // A position, a text and a colour are read to cover different kinds of property; each has to
    // answer undefined rather than a default such as 0.
    EXPECT_EQ (skin.run ("typeof held.width + ' ' + typeof held.text + ' ' + typeof held.borderColor"),
               "undefined undefined undefined");
    skin.settle ("held.x = 5; held.text = 'x'; held.visible = false; held.backgroundColor = 'red'");

    // A reload of the layout keeps the engine: an object from before binds a node that is gone.
    ASSERT_FALSE (skin.manager.reload (false, false, true, -1, true));
    testing_support::drainMessages();
    ASSERT_NE (skin.node ("q"), nullptr);
    EXPECT_EQ (skin.run ("typeof kept.width + ' ' + getComponent('q').width"), "undefined 200");
    // The new q has the same id as the old one. It must stay untouched, because an object holds
    // the node it was made for and does not look the id up again.
    skin.settle ("kept.width = 10; kept.enabled = false");
    EXPECT_EQ (skin.node ("q")->getWidth(), 200);
    EXPECT_TRUE (skin.node ("q")->isEnabled());
}

TEST (ScriptComponentObject, AnAsynchronousScriptReadsAndWritesThroughTheMessageThread)
{
    ScriptedSkin skin (R"(<scripted id="p" class="box"/>)");
    ASSERT_EQ (skin.loadResult, 0);
    skin.widget ("p")->text = "shown";

    skin.runAsynchronously ("var c = getComponent('p'); var seen = c.width + ':' + c.text; c.marginTop = 4;");
    // The asynchronous run hands back no answer here, so the script leaves what it read in a
    // global that this later script fetches.
    EXPECT_EQ (skin.run ("seen"), "200:shown");
    EXPECT_EQ (skin.node ("p")->describedStyle.marginTop.getValue(), 4);
}
