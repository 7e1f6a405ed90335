// What a node keeps of its element's action attributes: in- and out-addresses, scripts, drag and drop.

#include "datasources/DataSourceRegistry.h"
#include "skin/tree/LayoutComponent.h"
#include "skin/widgets/VirtualDataSource.h"

#include <gtest/gtest.h>

using maquillage::LayoutComponent;

namespace
{
// Only readActionAttributes runs on the new node, so what the tests see comes from that one call
// and not from a full tree build. The element text has to be well-formed XML, because the parse
// result is dereferenced at once.
std::unique_ptr<LayoutComponent> readNode (const char* element)
{
    const maquillage::LayoutComponentStyle style;
    auto node = std::make_unique<LayoutComponent> (new juce::Component(), &style, nullptr, true);
    node->readActionAttributes (*juce::parseXML (element));
    return node;
}

// Puts twelve out-address fields into one line of key=value parts, so a single comparison also
// shows that the fields a case does not mention stayed empty. The value-changed addresses are a
// list and are joined with a bar, so "@1;@2" reads "vc=@1|@2", while the drag address is one
// string and keeps its semicolon.
juce::String addressesOut (const LayoutComponent& node)
{
    return juce::StringArray{
        "click=" + node.clickAddressOut,      "dbl=" + node.doubleClickAddressOut,
        "ld=" + node.leftDownAddressOut,      "lu=" + node.leftUpAddressOut,
        "rd=" + node.rightDownAddressOut,     "ru=" + node.rightUpAddressOut,
        "enter=" + node.mouseEnterAddressOut, "exit=" + node.mouseExitAddressOut,
        "drag=" + node.mouseDragAddressOut,   "ide=" + node.itemDragEnterAddressOut,
        "idx=" + node.itemDragExitAddressOut, "vc=" + node.valueChangedAddressesOut.joinIntoString ("|")}
        .joinIntoString (" ");
}
} // namespace

TEST (LayoutComponentActionAttributes, AddressesAreSplitAndEachGestureKeepsItsOutAddress)
{
    struct Case
    {
        const char* name;
        const char* element;
        // The expected in-addresses joined with a bar: "@a|@b" stands for two entries.
        const char* in;
        const char* out;
    };
    // controlAddress serves both directions: "@a;@b" is split into two in-addresses but goes whole
    // into the click out-address, unless onClickControlAddressOut gives another. The in-addresses
    // from controlAddress come before those from controlAddressIn, whatever the order in the
    // element. A holder address takes both the press and the release of its button, so "@h" ends
    // up in ld and lu although "@d" and "@u" are given too.
    const Case cases[] = {
        {"two addresses", R"(<b controlAddress="@a;@b"/>)", "@a|@b",
         "click=@a;@b dbl= ld= lu= rd= ru= enter= exit= drag= ide= idx= vc="},
        {"in order", R"(<b controlAddressIn="@c" controlAddress="@a"/>)", "@a|@c",
         "click=@a dbl= ld= lu= rd= ru= enter= exit= drag= ide= idx= vc="},
        {"quotes group, parts as they stand", R"(<b controlAddressIn='"x;y"; @z'/>)", "\"x;y\"| @z",
         "click= dbl= ld= lu= rd= ru= enter= exit= drag= ide= idx= vc="},
        {"the click out-address wins", R"(<b controlAddress="@a" onClickControlAddressOut="@o"/>)", "@a",
         "click=@o dbl= ld= lu= rd= ru= enter= exit= drag= ide= idx= vc="},
        {"both buttons", R"(<b onMouseUpControlAddressOut="@u" onMouseDownControlAddressOut="@d"/>)", "",
         "click= dbl= ld=@d lu=@u rd=@d ru=@u enter= exit= drag= ide= idx= vc="},
        {"a left holder beats the left release",
         R"(<b onLeftHolderControlAddressOut="@h" onLeftMouseUpControlAddressOut="@u"
               onLeftMouseDownControlAddressOut="@d"/>)",
         "", "click= dbl= ld=@h lu=@h rd= ru= enter= exit= drag= ide= idx= vc="},
        {"a right holder beats the right press",
         R"(<b onRightHolderControlAddressOut="@h" onRightMouseDownControlAddressOut="@d"/>)", "",
         "click= dbl= ld= lu= rd=@h ru=@h enter= exit= drag= ide= idx= vc="},
        {"one button each",
         R"(<b onLeftMouseUpControlAddressOut="@lu" onRightMouseDownControlAddressOut="@rd"
               onRightMouseUpControlAddressOut="@ru" onDblClickControlAddressOut="@dc"/>)",
         "", "click= dbl=@dc ld= lu=@lu rd=@rd ru=@ru enter= exit= drag= ide= idx= vc="},
        {"the pointer and the item drags",
         R"(<b onMouseEnterControlAddressOut="@e" onMouseExitControlAddressOut="@x"
               onMouseDragControlAddressOut="@h;@v" onItemDragEnterControlAddressOut="@ie"
               onItemDragExitControlAddressOut="@ix" onValueChangedControlAddressOut="@1;@2"/>)",
         "", "click= dbl= ld= lu= rd= ru= enter=@e exit=@x drag=@h;@v ide=@ie idx=@ix vc=@1|@2"},
        {"unknown attributes", R"(<b controlAdress="@a" onClickControlAddress="@b"/>)", "",
         "click= dbl= ld= lu= rd= ru= enter= exit= drag= ide= idx= vc="},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A fresh node per case keeps addresses of one case from showing up in the next.
        const auto node = readNode (c.element);
        EXPECT_EQ (node->getControlAddresses().joinIntoString ("|"), c.in);
        EXPECT_EQ (addressesOut (*node), c.out);
    }
}

// Reads twice into the same node: the first element fills the scripts, the second passes empty
// ones over them. Click and drag scripts become empty, press and release scripts keep their text.
TEST (LayoutComponentActionAttributes, EmptyPressScriptsAreIgnoredWhileOtherEmptyScriptsClear)
{
    const maquillage::LayoutComponentStyle style;
    LayoutComponent node (new juce::Component(), &style, nullptr, true);
    // The raw strings need the delimiter x, because a script such as go() followed by the closing
    // quote of its attribute would end a plain raw string. onMouseUp and onMouseDown each fill the
    // left and the right script.
    node.readActionAttributes (*juce::parseXML (
        R"x(<b onClick="go()" onMouseUp="up()" onMouseDown="down()" onSubmit="send();" onMouseDrag="f"/>)x"));
    EXPECT_EQ (node.onClick.getText(), "go()");
    EXPECT_EQ (node.onLeftMouseUp.getText(), "up()");
    EXPECT_EQ (node.onRightMouseUp.getText(), "up()");
    EXPECT_EQ (node.onLeftMouseDown, "down()");
    EXPECT_EQ (node.onRightMouseDown, "down()");
    EXPECT_EQ (node.onSubmit, "send();");

    // The empty onMouseUp leaves both release scripts at "up()", and onRightMouseUp then replaces
    // the right one alone with "r()".
    node.readActionAttributes (*juce::parseXML (
        R"x(<b onClick="" onMouseUp="" onMouseDown="" onLeftMouseUp="" onRightMouseDown="" onMouseDrag=""
              onRightMouseUp="r()"/>)x"));
    EXPECT_EQ (node.onClick.getText(), "") << "an empty click script clears";
    EXPECT_EQ (node.onMouseDrag, "");
    EXPECT_EQ (node.onLeftMouseUp.getText(), "up()") << "empty press and release scripts are ignored";
    EXPECT_EQ (node.onRightMouseUp.getText(), "r()");
    EXPECT_EQ (node.onLeftMouseDown, "down()");
    EXPECT_EQ (node.onRightMouseDown, "down()");
}

// The presence of the attribute counts, not its text: an empty isInterestedInDrop still turns
// clicks on. canDrag by itself does not.
TEST (LayoutComponentActionAttributes, DragDescriptionsAndDropTestsMakeTheNodeTakeClicks)
{
    struct Case
    {
        const char* element;
        bool takesClicks;
    };
    const Case cases[] = {
        {R"(<b/>)", false},
        {R"(<b dragDescription="pad {{index}}"/>)", true},
        {R"(<b isInterestedInDrop=""/>)", true},
        {R"(<b isInterestedInFileDrop="f"/>)", true},
        {R"(<b canDrag="f"/>)", false},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        const maquillage::LayoutComponentStyle style;
        LayoutComponent node (new juce::Component(), &style, nullptr, true);
        // Clicks are switched off first, so a true result can come only from reading the
        // attributes.
        node.setHandlesMouseEvents (false); // as for a block
        node.readActionAttributes (*juce::parseXML (c.element));

        // The flag for children is required by the call but not checked; the second call
        // overwrites it.
        bool nodeTakes = false, widgetTakes = false, children = false;
        node.getInterceptsMouseClicks (nodeTakes, children);
        node.getComponent()->getInterceptsMouseClicks (widgetTakes, children);
        EXPECT_EQ (nodeTakes, c.takesClicks);
        EXPECT_EQ (widgetTakes, c.takesClicks);
    }
}

// The names are split at the comma without trimming, so the second one begins with a blank and
// stands for a different registry entry than the same name without it.
TEST (LayoutComponentActionAttributes, ABlankAfterTheCommaIsPartOfTheSecondSourceName)
{
    // Declared before the node, so it is destroyed after it: the registry goes only once the node
    // bound to its sources is gone, also when an ASSERT leaves the test early.
    struct ScopedRegistry
    {
        ~ScopedRegistry() { maquillage::DataSourceRegistry::deleteInstance(); }
    } registryGoesLast;
    const auto node = readNode (R"(<b dataSource="data://test/a, data://test/b"/>)");
    auto* virtualSource = node->getVirtualDataSource();
    ASSERT_NE (virtualSource, nullptr);
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    // This has to stop the test on failure, because the next lines index the second source.
    ASSERT_EQ (virtualSource->getSources().size(), 2u);
    EXPECT_EQ (virtualSource->getSources()[1], registry.getDataSource (" data://test/b"));
    EXPECT_NE (virtualSource->getSources()[1], registry.getDataSource ("data://test/b"));
}
