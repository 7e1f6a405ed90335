/*
 * Loads whole skins through LayoutManager::loadSkin and checks what comes out: nodes, bounds,
 * style classes, console messages and listener calls. Sources are mostly in memory, with a
 * manifest and an application document written in the test. Results are read through the manager
 * by id or address, while warnings are read from the DeveloperConsole, a shared instance that must
 * be cleared before a test looks at its text. The last test sends layout requests from a second
 * thread and relies on the message loop to carry them out.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinSourceBinaryData.h"

#include "program/AliasRegistry.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

using maquillage::LayoutComponent;
using maquillage::LayoutManager;
using skin_testing::MemorySkinSource;

namespace
{
// Keeps the calls in order, so a test can tell a load that finished from one that only began.
struct RecordingListener : maquillage::LayoutManagerListener
{
    void layoutInitializationComplete (LayoutManager*) override { heard.add ("complete"); }
    void layoutWillBeReInitialized (LayoutManager*, maquillage::SkinSource* const& source) override
    {
        // A null source is written differently, so it cannot pass for an ordinary load.
        heard.add (source != nullptr ? "will" : "will(null)");
    }

    juce::StringArray heard;
};

// Ids need not be unique, hence the index. A missing node gives a rectangle of -1 values, which
// matches none of the expected bounds and so shows up as a plain mismatch instead of a crash.
juce::Rectangle<int> boundsOf (LayoutManager& manager, const juce::String& id, int index = 0)
{
    auto nodes = manager.getComponents (id);
    return juce::isPositiveAndBelow (index, nodes.size()) ? nodes[index]->getBounds()
                                                          : juce::Rectangle<int> (-1, -1, -1, -1);
}

// Returns nullptr for an unknown id, which the tests also use to show that a node was not built.
LayoutComponent* first (LayoutManager& manager, const juce::String& id)
{
    auto nodes = manager.getComponents (id);
    return nodes.isEmpty() ? nullptr : nodes[0];
}
} // namespace

TEST (LayoutManagerLoading, TheEnginesDefaultSkinIsBuiltAndLaidOut)
{
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    RecordingListener listener;
    manager.addListener (&listener);
    maquillage::SkinSourceBinaryData source ("");

    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    // The listener hears of the load before anything is built and again once it is complete.
    EXPECT_EQ (listener.heard, juce::StringArray ("will", "complete"));
    EXPECT_FALSE (manager.isLoading());

    auto* body = manager.getBodyComponent();
    ASSERT_NE (body, nullptr);
    EXPECT_EQ (body->getBounds(), juce::Rectangle<int> (0, 0, 850, 700));

    // The child count is checked first so that a body with too few children ends in a failed
    // assertion.
    auto* toolbar = body->getNumLayoutChildren() > 1
                        ? dynamic_cast<LayoutComponent*> (body->getLayoutChild (1))
                        : nullptr;
    ASSERT_NE (toolbar, nullptr);
    EXPECT_EQ (toolbar->getBounds(), juce::Rectangle<int> (0, 0, 850, 40));

    const char* buttons[] = {"reloadLayoutAndStyle", "reloadLayout", "reloadStyle"};
    const char* texts[] = {"Reload Layout and style", "Reload Layout", "Reload style"};

    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE (buttons[i]);
        // The lefts are 0, 283 and 566, each a multiple of a third of 850 with the fraction cut
        // off.
        EXPECT_EQ (boundsOf (manager, buttons[i]), juce::Rectangle<int> (283 * i, 0, 283, 40));
        EXPECT_EQ (first (manager, buttons[i])->getOwnText(), texts[i]);
    }

    auto* left = first (manager, "leftPanel");
    ASSERT_NE (left, nullptr);
    EXPECT_EQ (left->getParentComponent()->getBounds(), juce::Rectangle<int> (0, 40, 850, 660));
    // These bounds are relative to the parent, which itself starts at 40, so both panels have a
    // top of 0.
    EXPECT_EQ (boundsOf (manager, "leftPanel"), juce::Rectangle<int> (0, 0, 255, 660));
    EXPECT_EQ (boundsOf (manager, "rightPanel"), juce::Rectangle<int> (255, 0, 595, 660));
    EXPECT_EQ (manager.getStyleClassOrder().size(), 6);
    // The listener was declared after the manager and is destroyed before it, so it has to be
    // taken off the list first.
    manager.removeListener (&listener);
}

// A render thread drawing into a skin window has to stop while the window still exists.
TEST (LayoutManagerLoading, ListenersHearOfAClearWhileTheNodesStillStand)
{
    struct ClearListener : maquillage::LayoutManagerListener
    {
        void layoutWillBeCleared (LayoutManager* manager) override
        {
            ++heard;
            // The nodes are looked up during the call, because after the clear there would be
            // nothing left to tell whether they had still been there.
            nodesStood = manager->getBodyComponent() != nullptr && first (*manager, "leftPanel") != nullptr;
        }
        int heard = 0;
        bool nodesStood = false;
    };

    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    maquillage::SkinSourceBinaryData source ("");
    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    ClearListener listener;
    // Added only after loading, so that the count covers just the clears made below.
    manager.addListener (&listener);

    manager.clear (true, true, true, true);
    EXPECT_EQ (listener.heard, 1);
    EXPECT_TRUE (listener.nodesStood);
    EXPECT_EQ (first (manager, "leftPanel"), nullptr);

    // The third argument is false here, and without the nodes being cleared the listener is not
    // called: the count stays at 1.
    manager.clear (true, true, false, false); // styles and scripts only: the nodes are not touched
    EXPECT_EQ (listener.heard, 1);
    manager.removeListener (&listener);
}

TEST (LayoutManagerLoading, EmptyAndUnparsableDocumentsGiveThree)
{
    auto* console = maquillage::DeveloperConsole::getInstance();
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    RecordingListener listener;
    manager.addListener (&listener);

    // The manifest is there but the application document is not.
    MemorySkinSource empty ("", {{"manifest.xml", "<manifest default=\"1\"/>"}});
    console->clear();
    EXPECT_EQ (manager.loadSkin (&empty, -1, true, true, true, nullptr), 3);
    // A document without content fails quietly, whereas the broken one below leaves a message.
    EXPECT_EQ (console->getText(), "");
    // The closing call is missing because the load never completed.
    EXPECT_EQ (listener.heard, juce::StringArray ("will"));
    // The loading state must be reset on failure too, or the manager would seem busy from then on.
    EXPECT_FALSE (manager.isLoading());
    EXPECT_FALSE (manager.areLayoutUpdatesPrevented()) << "a failed load leaves layout free";

    MemorySkinSource broken ("", {{"manifest.xml", "<manifest default=\"1\"/>"},
                                  {"application.xml", "<application>\n<body>\n<block></application>"}});
    console->clear();
    EXPECT_EQ (manager.loadSkin (&broken, -1, true, true, true, nullptr), 3);
    EXPECT_TRUE (console->getText().startsWith ("Skin root, line 3, in <block>: ")) << console->getText();
    // Errors are shown in red, in contrast to the orange used for a warning.
    EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffff0000));
    manager.removeListener (&listener);
}

TEST (LayoutManagerLoading, ClassesAreDefinedInOrderInheritedAndWarnedWhenUnknown)
{
    auto* console = maquillage::DeveloperConsole::getInstance();
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    MemorySkinSource source ("", {{"manifest.xml", "<application/>"}, {"application.xml", R"(<application>
      <head><style>
        <pad width="10" height="10"/>
        <big inherit-from="later" height="30"/>
        <pad width="20" height="20"/>
        <later width="40" margin-left="2"/>
      </style></head>
      <body><block id="a" class="big nothing"/><block id="b" class="pad"/></body></application>)"}});

    console->clear();
    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    // The order keeps both definitions of pad, so it lists definitions and not distinct names.
    EXPECT_EQ (manager.getStyleClassOrder(), juce::StringArray ({"pad", "big", "pad", "later"}));
    EXPECT_EQ (first (manager, "b")->describedStyle.width.getValue(), 20) << "the later definition replaces";

    auto& big = first (manager, "a")->describedStyle;
    // The class big sets no width itself, and later stands below it in the document, so
    // inheritance cannot be settled while the classes are first read.
    EXPECT_EQ (big.width.getValue(), 40) << "inherited from a class defined later";
    // The class's own height stays beside the inherited width and margin.
    EXPECT_EQ (big.height.getValue(), 30);
    EXPECT_EQ (big.marginLeft.getValue(), 2);
    // An unknown class is only a warning: the load above returned 0 and the known class on the
    // same block was applied.
    EXPECT_TRUE (console->getText().contains ("Using unknown style class: nothing"));
}

TEST (LayoutManagerLoading, IncludesSwitchesAndDocumentsWithoutHeadOrBody)
{
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    auto* console = maquillage::DeveloperConsole::getInstance();
    // The application document sets one case against the other: an include with an argument, a
    // missing one, one without a body, a cycle, a switch with two cases and two elements that are
    // not built.
    MemorySkinSource source (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml", R"(<application><body>
        <block id="inc" source="part.xml?{{n}}=7"/>
        <block id="missing" source="none.xml"/>
        <block id="headless" source="nobody.xml"/>
        <block id="loop" source="loop.xml"/>
        <block id="s1" switchId="sw" switchCaseId="a"/>
        <block id="s2" switchId="sw" switchCaseId="b"/>
        <option id="never"/>
        <block id="gone" disabled="true"/>
      </body></application>)"},
             {"part.xml", "<part><body><button id=\"pad{{n}}\">Pad {{n}}</button></body></part>"},
             {"nobody.xml", "<part/>"},
             {"loop.xml", "<part><body><block source=\"loop.xml\"/></body></part>"}});
    console->clear();
    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);

    // The argument maps the key {{n}} to 7, so the id pad{{n}} in the included document becomes
    // pad7.
    ASSERT_NE (first (manager, "pad7"), nullptr) << "the include's body stands in for the element";
    EXPECT_EQ (first (manager, "pad7")->getOwnText(), "Pad 7");
    EXPECT_EQ (first (manager, "inc"), nullptr);
    EXPECT_NE (first (manager, "missing"), nullptr) << "a missing include is built as its own element";
    // An included document without a body has nothing to put in place of the element, so no node
    // remains.
    EXPECT_EQ (first (manager, "headless"), nullptr);
    // Both cases of the switch are built, and only visibility tells them apart: the first starts
    // visible and the second hidden.
    EXPECT_TRUE (first (manager, "s1")->describedStyle.visible.getValue());
    EXPECT_FALSE (first (manager, "s2")->describedStyle.visible.getValue());
    EXPECT_EQ (first (manager, "never"), nullptr);
    EXPECT_EQ (first (manager, "gone"), nullptr);
    // The message gives the chain of includes. The cycle ends in a warning and does not fail the
    // load.
    EXPECT_TRUE (console->getText().contains ("Include cycle: loop.xml > loop.xml")) << console->getText();
    ASSERT_GE (manager.getLoadedDocuments().size(), 2);
    EXPECT_EQ (manager.getLoadedDocuments()[0], "");
    // An included document is recorded with its arguments, so the same file with other arguments
    // can be told apart.
    EXPECT_TRUE (manager.getLoadedDocuments()[1].startsWith ("part.xml?")) << manager.getLoadedDocuments()[1];

    MemorySkinSource noHead (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml", "<application><body><block id=\"x\"/></body></application>"}});
    ASSERT_EQ (manager.loadSkin (&noHead, -1, true, true, true, nullptr), 0);
    EXPECT_NE (first (manager, "x"), nullptr);
    // Without a head there are no styles to read, which is not an error.
    EXPECT_EQ (manager.getStyleClassOrder().size(), 0);
}

TEST (LayoutManagerLoading, AliasesWaitForTheTranslatorAndUnknownControlsAreWarned)
{
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    auto* console = maquillage::DeveloperConsole::getInstance();
    MemorySkinSource source ("",
                             {{"manifest.xml", "<application/>"}, {"application.xml", R"(<application><body>
        <button id="pad" controlAddress="fam(Pad)[0x1].State"/>
        <button id="raw" controlAddressIn="@ctl[0x1][0x2][][0x21]"/>
      </body></application>)"}});
    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);

    control::ControlAddress address;
    ASSERT_TRUE (address.parse ("@ctl[0x1][0x2][][0x21]"));
    // No translator is set yet, so the alias text itself is the key.
    EXPECT_EQ (manager.getComponentsByAddress ("fam(Pad)[0x1].State").size(), 1) << "waiting under its alias";

    torvane_program::AliasRegistry registry ([] (const control::ControlAddress&)
                                             { return juce::String ("[nil]"); });
    registry.addAlias ("fam(Pad)[0x1].State", address);
    // Setting the translator resolves the waiting aliases at once, without loading the skin again.
    manager.setAliasTranslator (&registry);

    const auto nodes = manager.getComponentsByAddress (address.toString());
    // One node came by its alias and the other by its address, through a different attribute, and
    // both are found under the same key.
    ASSERT_EQ (nodes.size(), 2);
    EXPECT_EQ (nodes[0], first (manager, "pad")) << "the alias's node first, then the one already there";
    // The node's own list was rewritten along with the map.
    EXPECT_EQ (nodes[0]->getControlAddresses(), juce::StringArray (address.toString()));
    EXPECT_TRUE (manager.getComponentsByAddress ("fam(Pad)[0x1].State").isEmpty());

    control::ControlAddress parsed;
    EXPECT_TRUE (manager.translateAddress ("@ctl[0x1][0x2][][0x21]", parsed))
        << "an address text reads as an address";
    EXPECT_EQ (parsed, address);

    console->clear();
    MemorySkinSource unknown (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml",
              "<application><body><button controlAddress=\"fam(None).X\"/></body></application>"}});
    // An alias that the translator does not know does not stop the load.
    ASSERT_EQ (manager.loadSkin (&unknown, -1, true, true, true, nullptr), 0);
    // The whole text is compared, so the control must be reported exactly once and with nothing
    // else.
    EXPECT_EQ (console->getText(), "Using unregistered control: fam(None).X\n");
    EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffffa500));

    // The translator is not owned: it goes before the manager here, so the manager forgets it first.
    manager.setAliasTranslator (nullptr);
}

TEST (LayoutManagerLoading, AWorkersLayoutRequestRunsOnTheMessageThreadAndSkipsDeletedNodes)
{
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    MemorySkinSource source ("", {{"manifest.xml", "<application/>"}, {"application.xml", R"(<application>
        <head><style><page width="400" height="300"/><box width="200" height="100"/><half width="50%" height="10"/></style></head>
        <body class="page"><block id="box" class="box"><block id="inner" class="half"/></block></body></application>)"}});
    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);

    auto* box = first (manager, "box");
    auto* inner = first (manager, "inner");
    // The inner block takes half of its parent: 50 percent of 200 is 100.
    ASSERT_EQ (inner->getWidth(), 100);
    // Both the described and the displayed width are set, so the new layout starts from 300
    // whichever of the two it reads.
    box->describedStyle.width = 300;
    box->displayedStyle.width = 300;

    std::thread worker ([&manager, box] { manager.updateLayoutOf (box, false, false, false, 0); });
    // Joining first means the worker has finished its call, so the check below is not a race. The
    // message loop has not run in between.
    worker.join();
    EXPECT_EQ (inner->getWidth(), 100) << "nothing runs on the worker";
    // Handling the queued request lays out the box again, and 50 percent of 300 gives 150.
    ASSERT_TRUE (testing_support::waitUntil ([inner] { return inner->getWidth() == 150; }));

    // The tree goes before the next request is handled: the request is skipped.
    std::thread late ([&manager, box] { manager.updateLayoutOf (box, false, false, false, 0); });
    late.join();
    // The clear deletes the nodes while the request is still queued. From here box and inner point
    // to deleted components and must not be read.
    manager.clear (true, true, true, false);
    EXPECT_FALSE (manager.hasBody());
    // Runs the waiting request. There is no value to compare: the test passes if handling it does
    // not touch the deleted box.
    testing_support::drainMessages();
}
