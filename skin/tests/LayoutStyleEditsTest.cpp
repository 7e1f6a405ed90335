/*
 * Builds small skins from a style text and a body text, edits them through the layout manager and
 * checks what reaches the finished nodes. The cases cover edits of a style class, attributes added
 * and removed as text, and classes for drag and drop highlights; results are read back from a
 * node's described style, bounds, addresses or painters. The style log and the developer console
 * act as records and are emptied before the step whose output is compared. The last case needs no
 * skin and assigns a class list and a style to themselves.
 */
#include "skin/tests/support/EditedSkins.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/style/BackgroundPainter.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using maquillage::LayoutComponent;
using maquillage::LayoutManager;
using skin_testing::EditedSkin;
using skin_testing::kEditStyles;

TEST (LayoutStyleEdits, OnlyAStylableWidgetHasClasses)
{
    EditedSkin skin (kEditStyles, R"(<recorded id="box" class="box"/><plain id="bare" class="box"/>)");
    auto& manager = skin.manager;
    // The bare node does carry the class, so the false answer for it further down comes from its
    // widget and not from a missing class.
    ASSERT_TRUE (skin.node ("bare")->describedStyle.classes.contains ("box"));

    EXPECT_TRUE (manager.hasClass ("box", "box"));
    EXPECT_FALSE (manager.hasClass ("box", "Box")) << "compared case-sensitively";
    EXPECT_FALSE (manager.hasClass ("bare", "box")) << "a plain widget is not stylable";
    EXPECT_FALSE (manager.hasClass ("nobody", "box"));
}

TEST (LayoutStyleEdits, AnEditedClassRestylesDescendantsBeforeAncestorsAndLaysThemOut)
{
    EditedSkin skin (kEditStyles,
                     R"(<recorded id="outer" class="shade box"><recorded id="inner" class="shade"/>
        <recorded id="other" class="half"/></recorded>)");
    auto& manager = skin.manager;
    ASSERT_EQ (skin.node ("inner")->getHeight(), 20);
    // Emptied so that the log holds just the styling that the edit causes, without entries from
    // building the skin.
    skin.log.clear();

    manager.editStyleClass ("shade", "height", "40");

    // The node named other has the class half and not shade, so it is absent. The inner node comes
    // first although outer is its parent.
    EXPECT_EQ (skin.log, juce::StringArray ("style inner", "style outer"));
    EXPECT_EQ (skin.node ("inner")->getHeight(), 40);
    EXPECT_EQ (skin.node ("inner")->describedStyle.height.getValue(), 40);
    // The outer node lists shade before box, so the edited height of 40 is covered by the 100 from
    // box.
    EXPECT_EQ (skin.node ("outer")->describedStyle.height.getValue(), 100) << "the later class still wins";
    EXPECT_EQ (manager.getStyleClasses().at ("shade").height.getValue(), 40);
    EXPECT_TRUE (skin.widget ("inner")->lastUpdateFlag);

    // From a worker it is posted, and runs on the message thread.
    std::thread worker ([&] { manager.editStyleClass ("shade", "height", "30"); });
    // Joining delivers no messages on this thread, so the height is still 40 right after it. The
    // 30 appears once waitUntil lets the posted edit run.
    worker.join();
    EXPECT_EQ (skin.node ("inner")->getHeight(), 40);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return skin.node ("inner")->getHeight() == 30; }));
}

TEST (LayoutStyleEdits, AnUnsupportedPropertyChangesNoLookAndNoBodyChangesOnlyTheRecord)
{
    EditedSkin skin (kEditStyles, R"(<recorded id="inner" class="shade"/>)");
    auto* console = maquillage::DeveloperConsole::getInstance();
    // The console is one shared instance; text left by another case would break the exact
    // comparison below.
    console->clear();
    const auto bounds = skin.node ("inner")->getBounds();

    skin.manager.editStyleClass ("shade", "sparkle", "lots");

    EXPECT_EQ (console->getText(), "Unsupported style property: sparkle\n");
    EXPECT_EQ (skin.node ("inner")->getBounds(), bounds);
    EXPECT_EQ (skin.node ("inner")->describedStyle.height.getValue(), 20);

    // Passing false leaves the manager without a body, so there are no nodes to restyle and the
    // edit can show up just in the stored class.
    EditedSkin headOnly (kEditStyles, R"(<recorded id="inner" class="shade"/>)", false);
    ASSERT_FALSE (headOnly.manager.hasBody());
    headOnly.manager.editStyleClass ("shade", "height", "55");
    EXPECT_EQ (headOnly.manager.getStyleClasses().at ("shade").height.getValue(), 55);
    headOnly.manager.editStyleClass ("unknown", "height", "55");
    EXPECT_EQ (headOnly.manager.getStyleClasses().count ("unknown"), 0u) << "no class is made";
}

TEST (LayoutStyleEdits, AttributesAddClassesOnceAndAddressesThatRemovingClears)
{
    EditedSkin skin (kEditStyles, R"(<recorded id="twin"/><recorded id="twin"/>)");
    auto& manager = skin.manager;
    control::ControlAddress address;
    ASSERT_TRUE (address.parse ("@ctl[0x1][0x2][][0x21]"));
    auto registry = skin_testing::makePadAliases (address);
    // The manager receives a plain pointer. Since registry is declared after skin it is destroyed
    // first, which is why the translator is set back to null before the case ends.
    manager.setAliasTranslator (registry.get());

    // Both nodes share the id, yet the classes land on the first one while the address goes to
    // both. The alias text is stored as the address it resolves to.
    manager.addAttributes ("twin", R"(<set class="red wide" controlAddress="fam(Pad)[0x1].State"/>)");

    EXPECT_EQ (skin.classesOf ("twin"), juce::StringArray ("red", "wide"))
        << "the second call finds them there";
    EXPECT_TRUE (skin.node ("twin", 1)->describedStyle.classes.isEmpty());
    EXPECT_EQ (skin.node ("twin")->getWidth(), 300) << "laid out with the classes";
    EXPECT_EQ (manager.getComponentsByAddress (address.toString()).size(), 2)
        << "both nodes show the address";
    EXPECT_EQ (skin.node ("twin", 1)->getControlAddresses(), juce::StringArray (address.toString()));

    // The class is matched by its text, so red stays. The address text matches nothing the nodes
    // hold, and still both address lists and the lookup entry are cleared.
    manager.removeAttributes ("twin", R"(<set class="wide" controlAddress="anything"/>)");

    EXPECT_EQ (skin.classesOf ("twin"), juce::StringArray ("red"));
    EXPECT_TRUE (skin.node ("twin", 0)->getControlAddresses().isEmpty());
    EXPECT_TRUE (skin.node ("twin", 1)->getControlAddresses().isEmpty());
    EXPECT_TRUE (manager.getComponentsByAddress (address.toString()).isEmpty())
        << "no entry outlives the texts";

    manager.addAttributes ("twin", "<not closed");
    manager.removeAttributes ("nobody", "<set class=\"red\"/>");
    manager.setDropHighlightClass (skin.node ("twin"), "red");
    EXPECT_EQ (skin.classesOf ("twin"), juce::StringArray ("red"));
    manager.setAliasTranslator (nullptr);
}

TEST (LayoutStyleEdits, HighlightClassesReachTheHighlightPainters)
{
    EditedSkin skin (
        kEditStyles + juce::String (R"(<green background-color="ff00ff00"/>)"
                                    R"(<blue background-color="ff0000ff"/>)"),
        R"(<recorded id="target" dropHighlightClass="green"/><recorded id="source" dragHighlighClass="blue"/>
                        <recorded id="plain"/>)");
    auto* target = skin.node ("target");
    ASSERT_TRUE (target->hasDropHighlightPainter());
    EXPECT_EQ (target->getDropHighlightBackground()->getCurrentColour(), juce::Colour (0xff00ff00));
    EXPECT_FALSE (target->hasDragImagePainter());

    auto* source = skin.node ("source");
    ASSERT_TRUE (source->hasDragImagePainter());
    EXPECT_TRUE (source->isDragImageStyled());
    EXPECT_EQ (source->getDragImagePainter()->getCurrentColour(), juce::Colour (0xff0000ff));

    // Replaces a highlight class that is already in use: the same node's painter goes from green
    // to blue without a reload.
    skin.manager.setDropHighlightClass (target, "blue");
    EXPECT_EQ (target->getDropHighlightBackground()->getCurrentColour(), juce::Colour (0xff0000ff));
    skin.manager.setDropHighlightClass (skin.node ("plain"), "blue");
    EXPECT_FALSE (skin.node ("plain")->hasDropHighlightPainter()) << "a node that takes no drops ignores it";
}

TEST (LayoutStyleEdits, AClassListAssignedToItselfIsUnchanged)
{
    maquillage::TemplatedStringArray list;
    list.addTokens ("one {{two}} three", true);
    list.setArguments (
        []
        {
            juce::StringPairArray arguments;
            arguments.set ("two", "2");
            return arguments;
        }());
    auto& same = list;
    // Source and target are one object here. A copy that emptied its target first would lose the
    // three entries and the value 2 given for the placeholder.
    list = same;

    ASSERT_EQ (list.size(), 3);
    EXPECT_EQ (list[1].getText(), "2");
    EXPECT_EQ (list[1].getRawText(), "{{two}}");

    maquillage::LayoutComponentStyle style;
    style.classes = list;
    auto& sameStyle = style;
    // The same check one level up, where the class list is a member of the style that is assigned
    // to itself.
    style = sameStyle;
    EXPECT_EQ (style.classes.joinIntoString(), "one, 2, three");
}
