/*
 * Checks how the manager turns bar documents into bars, which elements become nodes and native
 * items, and how bars take turns in the window. Documents wait as text until the window has a peer
 * and are then built in order. An active bar has its delegate in the responder chain behind the
 * window, and the window offers the touch bar of the first delegate there. Tests therefore read
 * the chain as well as the bars' flags, and the later ones check what remains when bars, window or
 * touch bar support go away.
 */
#include "skin/touchbar/TouchbarManager.h"

#include "skin/tests/support/TouchbarSkins.h"

#include "skin/touchbar/TouchbarButton.h"
#include "skin/touchbar/TouchbarPopover.h"
#include "skin/touchbar/TouchbarProgress.h"
#include "skin/tree/LayoutComponentThatIsDragAndDropContainer.h"
#include "skin/widgets/LayoutComponentFactory.h"
#include "skin/widgets/StylableImageButtonComponent.h"

#include <gtest/gtest.h>

namespace touchbar_manager_test
{

using maquillage::headless::CustomItem;
using skin_testing::TouchbarSkin;

/** A bar document of the id and items; root attributes may follow the id. */
juce::String barDocument (const juce::String& idAndAttributes, const juce::String& items)
{
    // The id's closing quote is added here, so extra attributes are passed by closing it early and
    // leaving the last value open. For example, a" default="1 becomes id="a" default="1".
    return "<touchbar id=\"" + idAndAttributes + "\">" + items + "</touchbar>";
}

juce::StringArray barNames (maquillage::TouchbarManager& bars)
{
    juce::StringArray names;

    for (int i = 0; i < bars.getNumTouchbars(); ++i)
        names.add (bars.getTouchbar (i)->getName());

    return names;
}

/** The names of the bars whose delegates sit behind the window, in chain order. */
juce::StringArray chainNames (TouchbarSkin& skin)
{
    // The outer loop walks the chain, so the names come out in chain order and not in the order
    // the bars were loaded. A responder that belongs to no bar is passed over.
    juce::StringArray names;

    for (auto* responder : skin.window()->getChain())
        for (int i = 0; i < skin.bars().getNumTouchbars(); ++i)
            if (skin.bars().getTouchbar (i)->getDelegate() == responder)
                names.add (skin.bars().getTouchbar (i)->getName());

    return names;
}

TEST (TouchbarManager, DocumentsWaitForTheWindowsPeerInOrderAndALaterOneIsBuiltAtOnce)
{
    // The last argument keeps the window from showing, so there is no peer yet and neither
    // document can be built.
    TouchbarSkin skin ({{"first.xml", barDocument ("first", "<button id=\"a\">A</button>")},
                        {"second.xml", barDocument ("second", "<button id=\"b\">B</button>")}},
                       {}, false);
    ASSERT_EQ (skin.loaded, 0);
    EXPECT_FALSE (skin.bars().hasPeer());
    EXPECT_EQ (skin.bars().getNumTouchbars(), 0);
    EXPECT_EQ (skin.bars().getPendingDocuments().size(), 2);

    skin.show();
    ASSERT_TRUE (skin.bars().hasPeer()) << "the host showing gave its peer";
    EXPECT_EQ (barNames (skin.bars()), juce::StringArray ({"first", "second"}));
    EXPECT_TRUE (skin.bars().getPendingDocuments().isEmpty());

    // The peer is known by now, so the bar is there as soon as the call returns instead of joining
    // the waiting documents.
    skin.bars().addTouchbar (barDocument ("third", ""));
    EXPECT_EQ (barNames (skin.bars()), juce::StringArray ({"first", "second", "third"}));
}

TEST (TouchbarManager, BadDocumentsMakeNoBarAndLeaveTheOthersStanding)
{
    const juce::String good = barDocument ("good", "<button id=\"ok\">ok</button>");
    TouchbarSkin skin ({{"good.xml", good}});
    ASSERT_EQ (skin.bars().getNumTouchbars(), 1);

    struct Case
    {
        const char* name;
        juce::String text;
    };

    // The first two texts fail to parse. The other two are sound XML whose root fails its filter:
    // feature names something the program lacks, notFeature something it has.
    const Case cases[] = {
        {"not XML", "this is <no document"},
        {"unclosed", "<touchbar id=\"x\"><button id=\"b\">"},
        {"a feature the program lacks",
         barDocument ("lacking\" feature=\"NoSuchFeature", "<button id=\"c\"/>")},
        {"a feature it has, excluded", barDocument ("excluded\" notFeature=\"Selkirt", "<button id=\"d\"/>")},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        skin.bars().addTouchbar (c.text);
        EXPECT_EQ (barNames (skin.bars()), juce::StringArray ({"good"}));
    }

    // The bar built before the bad documents must still have its item, not just its name in the
    // list.
    ASSERT_NE (TouchbarSkin::view<maquillage::TouchbarButton> (skin.bar ("good"), "ok"), nullptr);
}

TEST (TouchbarManager, ItemsThatFailTheirFilterOrCannotBeMadeLeaveTheRestOfTheBar)
{
    // One element for each outcome. The first four buttons try the filters: no filter, a missing
    // feature wanted, a present feature shut out, and a missing feature shut out, which lets the
    // button through. The rest try an unknown tag, a tag with a node but no native item, and one
    // with both.
    TouchbarSkin skin (
        {{"bar.xml", barDocument ("bar", "<button id=\"kept\">kept</button>"
                                         "<button id=\"lacking\" feature=\"NoSuchFeature\"/>"
                                         "<button id=\"excluded\" notFeature=\"Selkirt\"/>"
                                         "<button id=\"allowed\" notFeature=\"NoSuchFeature\"/>"
                                         "<nonsense id=\"unknown\"/>"
                                         "<empty id=\"plain\"/>"
                                         "<progress id=\"made\">busy</progress>")}});
    auto* bar = skin.bar ("bar");
    ASSERT_NE (bar, nullptr);

    EXPECT_EQ (bar->getNativeItems()->size(), 3) << "kept, allowed, made";
    EXPECT_EQ (TouchbarSkin::item (bar, "lacking"), nullptr);
    EXPECT_EQ (TouchbarSkin::item (bar, "excluded"), nullptr);
    EXPECT_NE (TouchbarSkin::item (bar, "allowed"), nullptr);
    // The filter is applied before a node is made, so a skipped element leaves nothing behind in
    // the skin's maps. The tag empty gets further: its node exists although no native item
    // follows.
    EXPECT_EQ (skin.node ("lacking"), nullptr) << "a skipped item makes no node either";
    EXPECT_EQ (skin.node ("unknown"), nullptr) << "the factory makes nothing of an unknown tag";
    EXPECT_NE (skin.node ("plain"), nullptr) << "a kind without native item still gets its node";
    EXPECT_EQ (TouchbarSkin::item (bar, "plain"), nullptr);
}

TEST (TouchbarManager, ItemKindsFollowTheTagAndAButtonUsesItsLastPopover)
{
    TouchbarSkin skin (
        {{"bar.xml",
          barDocument ("bar", "<button id=\"plain\">Plain</button>"
                              "<button id=\"pop\">Pick<popover id=\"one\"><button id=\"in1\">1</button>"
                              "</popover><popover id=\"two\"><button id=\"in2\">2</button></popover>"
                              "</button>"
                              "<progress id=\"busy\">Busy</progress>")}});
    auto* bar = skin.bar ("bar");
    ASSERT_NE (bar, nullptr);

    auto* button = TouchbarSkin::view<maquillage::TouchbarButton> (bar, "plain");
    ASSERT_NE (button, nullptr);
    EXPECT_EQ (button->getTitle(), "Plain");
    EXPECT_EQ (button->getLayoutComponent(), skin.node ("plain"));
    EXPECT_EQ (button->imagePosition, maquillage::headless::Button::imageLeft);
    EXPECT_EQ (button->sendActionOnMask, 2);

    // Both pop-over elements pass their filters, but a pop-over item can show one bar. The last
    // one wins and the bar made of the first is not kept.
    ASSERT_EQ (bar->getPopoverBars().size(), 1) << "only the one used is kept";
    auto* popover = dynamic_cast<maquillage::TouchbarPopover*> (TouchbarSkin::item (bar, "pop"));
    ASSERT_NE (popover, nullptr);
    EXPECT_EQ (popover->collapsedRepresentationLabel, "Pick");
    EXPECT_EQ (popover->popoverTouchBar, bar->getPopoverBars()[0]->getNativeTouchBar()) << "the last one";
    // The pop-over's touch bar shares the outer bar's delegate, so requests for its items arrive
    // at the outer bar. That is why the outer bar has to find in2 as well as its own items.
    EXPECT_EQ (popover->popoverTouchBar->delegate, bar->getDelegate());
    EXPECT_EQ (popover->popoverTouchBar->defaultItemIdentifiers,
               juce::StringArray ({"in2", "OtherItemsProxy"}));
    EXPECT_NE (TouchbarSkin::item (bar, "in2"), nullptr) << "the pop-over's items answer through this bar";
    EXPECT_EQ (TouchbarSkin::item (bar, "in1"), nullptr) << "the unused pop-over's do not";

    auto* progress = TouchbarSkin::view<maquillage::TouchbarProgress> (bar, "busy");
    ASSERT_NE (progress, nullptr);
    EXPECT_EQ (progress->getTitle(), "Busy");

    // The identifiers stand in document order, with the proxy for other items added at the end, in
    // the main bar as in the pop-over.
    EXPECT_EQ (bar->makeTouchBar()->defaultItemIdentifiers,
               juce::StringArray ({"plain", "pop", "busy", "OtherItemsProxy"}));
    EXPECT_TRUE (bar->makeTouchBar()->customizationIdentifier.isEmpty());
}

TEST (TouchbarManager, IdentifiersGoUnchangedAndTheLaterOfTwoWinsWhileSubItemsOnlyFillGaps)
{
    // The id twice occurs three times: two items in the bar and one inside the pop-over. The
    // second in the bar replaces the first, and the one in the pop-over is ignored because the id
    // is already taken. The id only is free, so the pop-over's item fills it.
    TouchbarSkin skin ({{"bar.xml", barDocument ("bar", "<button>no id</button>"
                                                        "<button id=\"twice\">first</button>"
                                                        "<button id=\"twice\">second</button>"
                                                        "<button id=\"menu\">Menu<popover id=\"p\">"
                                                        "<button id=\"twice\">inner</button>"
                                                        "<button id=\"only\">only inside</button>"
                                                        "</popover></button>")}});
    auto* bar = skin.bar ("bar");
    ASSERT_NE (bar, nullptr);

    auto* unnamed = dynamic_cast<CustomItem*> ((*bar->getNativeItems())[0]);
    ASSERT_NE (unnamed, nullptr);
    EXPECT_EQ (unnamed->identifier, "");
    EXPECT_EQ (TouchbarSkin::item (bar, ""), unnamed);

    auto* twice = TouchbarSkin::view<maquillage::TouchbarButton> (bar, "twice");
    ASSERT_NE (twice, nullptr);
    EXPECT_EQ (twice->getTitle(), "second") << "the later item, and not the pop-over's";
    auto* only = TouchbarSkin::view<maquillage::TouchbarButton> (bar, "only");
    ASSERT_NE (only, nullptr);
    EXPECT_EQ (only->getTitle(), "only inside");
}

TEST (TouchbarManager, ItemNodesAreRegisteredBoundChildrenOfTheRootNamedAfterTheBar)
{
    // The blank in front of yes is deliberate: the attribute must still count as true. The second
    // bar has no default attribute and stays inactive.
    TouchbarSkin skin (
        {{"bar.xml", barDocument ("bar\" default=\" yes", "<button id=\"mute\" controlAddress=\"logic\">"
                                                          "Mute<param name=\"controlValue\" "
                                                          "value=\"1\"/></button>")},
         {"other.xml", barDocument ("other", "")}});
    auto* bar = skin.bar ("bar");
    ASSERT_NE (bar, nullptr);
    EXPECT_TRUE (bar->isActive()) << "\" yes\" counts as true";
    EXPECT_FALSE (skin.bar ("other")->isActive());
    EXPECT_EQ (skin.bars().getActiveTouchbar(), "bar");

    auto* root = bar->getRootComponent();
    EXPECT_EQ (skin.manager.getComponentsByName ("bar"), juce::Array<maquillage::LayoutComponent*> ({root}))
        << "the root is registered under the bar's name";
    auto* node = skin.node ("mute");
    ASSERT_NE (node, nullptr);
    // The item's node has to hang below the bar's root, so that deleting the root takes the whole
    // bar's nodes along.
    EXPECT_EQ (node->getParentComponent(), root);
    EXPECT_EQ (node->getId().getText(), "mute");

    auto* widget = dynamic_cast<maquillage::StylableImageButtonComponent*> (node->getComponent());
    ASSERT_NE (widget, nullptr);
    // The item's node is bound to its control address like a node in the window, so a posted value
    // must switch the toggle state of its button.
    skin.post ("logic", control::ControlValue (control::ControlValue::logicTag, true));
    EXPECT_TRUE (widget->getToggleState()) << "the control's state reaches the node";
}

TEST (TouchbarManager, SwitchingBarsMovesTheirDelegatesAndAnswersTheBarTheWindowOffers)
{
    // Only the middle bar is marked as default, so it is the one that goes into the chain on
    // loading. The third is never activated and must not turn up there.
    TouchbarSkin skin (
        {{"info.xml", barDocument ("touchbar_info", "<button id=\"i\">i</button>")},
         {"play.xml", barDocument ("touchbar_playmode\" default=\"true", "<button id=\"p\">p</button>")},
         {"tune.xml", barDocument ("touchbar_tune", "")}});
    auto* window = skin.window();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (chainNames (skin), juce::StringArray ({"touchbar_playmode"}));
    EXPECT_EQ (window->getTouchBar(), skin.bar ("touchbar_playmode")->makeTouchBar())
        << "the first delegate's";

    // A name that matches no bar leaves the chain as it was instead of switching the current bar
    // off.
    skin.bars().setActiveTouchbar ("no such bar");
    EXPECT_EQ (chainNames (skin), juce::StringArray ({"touchbar_playmode"}));

    skin.bars().setActiveTouchbar ("touchbar_info");
    EXPECT_TRUE (skin.bar ("touchbar_info")->isActive());
    // Active means that the delegate is in the chain, not that the window shows the bar.
    // Activating one bar puts it in front of the others without taking them out, so several can be
    // active at once.
    EXPECT_TRUE (skin.bar ("touchbar_playmode")->isActive()) << "the other bar stays flagged";
    EXPECT_EQ (chainNames (skin), juce::StringArray ({"touchbar_info", "touchbar_playmode"}));
    EXPECT_EQ (skin.bars().getActiveTouchbar(), "touchbar_info");
    EXPECT_EQ (window->getTouchBar(), skin.bar ("touchbar_info")->makeTouchBar());

    // Back to the second bar: it moves out of the chain and in again right behind the window.
    skin.bars().setActiveTouchbar ("touchbar_playmode");
    EXPECT_EQ (chainNames (skin), juce::StringArray ({"touchbar_playmode", "touchbar_info"}));
    EXPECT_EQ (skin.bars().getActiveTouchbar(), "touchbar_playmode") << "the bar the window offers";
    EXPECT_EQ (window->getTouchBar(), skin.bar ("touchbar_playmode")->makeTouchBar());

    // Activating the bar that is already first must leave the order as it is.
    skin.bars().setActiveTouchbar ("touchbar_playmode");
    EXPECT_EQ (chainNames (skin), juce::StringArray ({"touchbar_playmode", "touchbar_info"}));

    // Both bars have to go before the window offers none; with just the first one taken out, the
    // next in the chain would take its place.
    for (auto* name : {"touchbar_info", "touchbar_playmode"})
        skin.bar (name)->deactivate();

    EXPECT_EQ (skin.bars().getActiveTouchbar(), "");
    EXPECT_TRUE (chainNames (skin).isEmpty());
}

TEST (TouchbarManager, DeactivatingABarThatIsNotFirstOrNeverWentInLeavesTheChainWhole)
{
    TouchbarSkin skin ({{"a.xml", barDocument ("a", "")},
                        {"b.xml", barDocument ("b", "")},
                        {"c.xml", barDocument ("c", "")}});
    // A responder that belongs to no bar is put behind the window before any bar goes in, to show
    // that the bars are linked in between and never cut off what was there.
    maquillage::headless::Responder behind;
    skin.window()->nextResponder = &behind;

    // Each activation goes in right behind the window, so after a and then b the chain reads b, a
    // and then the foreign responder.
    skin.bar ("a")->activate();
    skin.bar ("b")->activate();
    ASSERT_EQ (chainNames (skin), juce::StringArray ({"b", "a"}));

    // This bar's delegate was never linked in, so there is no neighbour to mend and the others
    // must keep their places.
    skin.bar ("c")->deactivate();
    EXPECT_EQ (chainNames (skin), juce::StringArray ({"b", "a"})) << "never in the chain";

    // Taking out a delegate from the middle means that the one before it must be joined to the one
    // after it, here b to the foreign responder.
    skin.bar ("a")->deactivate();
    EXPECT_EQ (chainNames (skin), juce::StringArray ({"b"})) << "not the first";
    EXPECT_EQ (skin.window()->getChain().getLast(), &behind) << "what was behind the bars stays";
    EXPECT_TRUE (skin.bar ("b")->isActive());
    EXPECT_EQ (skin.bars().getActiveTouchbar(), "b");

    skin.bars().clear();
    EXPECT_EQ (skin.window()->nextResponder, &behind);
    // The foreign responder is declared after the skin and so destroyed before it. The window has
    // to let go of it here, or it would point to a dead object while the skin is taken down.
    skin.window()->nextResponder = nullptr;
}

TEST (TouchbarManager, ClearingDeletesTheLastBarFirstKeepingThePeerAndTheWaitingDocuments)
{
    // Both bars are marked as default, and each goes in front of the one before, so the bar loaded
    // last leads the chain.
    TouchbarSkin skin ({{"a.xml", barDocument ("a\" default=\"1", "<button id=\"x\">x</button>")},
                        {"b.xml", barDocument ("b\" default=\"1", "<button id=\"y\">y</button>")}});
    // Counted while both bars exist, so the drop by two further down shows that each bar's
    // delegate was really destroyed and not just unlinked.
    const auto delegates = maquillage::TouchBarDelegate::getInstanceCount();
    ASSERT_EQ (chainNames (skin), juce::StringArray ({"b", "a"}));
    ASSERT_NE (skin.window()->getTouchBar(), nullptr);

    skin.bars().clear();
    EXPECT_EQ (skin.bars().getNumTouchbars(), 0);
    EXPECT_EQ (maquillage::TouchBarDelegate::getInstanceCount(), delegates - 2);
    EXPECT_EQ (skin.window()->nextResponder, nullptr);
    EXPECT_EQ (skin.window()->getTouchBar(), nullptr) << "the window lets go of the deleted bars";
    EXPECT_EQ (skin.node ("x"), nullptr) << "the nodes left the maps";
    EXPECT_TRUE (skin.manager.getComponentsByName ("a").isEmpty());
    // The peer is kept through the clearing. Without it the next document would wait for a window
    // that has already been shown, and bar c would not appear at once.
    EXPECT_TRUE (skin.bars().hasPeer());

    skin.bars().addTouchbar (barDocument ("c", ""));
    EXPECT_EQ (barNames (skin.bars()), juce::StringArray ({"c"}));
}

TEST (TouchbarManager, OnceTheWindowsComponentIsDeletedActivationDoesNothing)
{
    // The bar gets a window of its own, apart from the skin's, so that the test can delete the
    // window while the manager and the bar live on.
    auto window = std::make_unique<juce::Component>();
    window->setBounds (0, 0, 100, 50);
    window->addToDesktop (0);
    window->setVisible (true);
    TouchbarSkin skin ({});
    // The bar is made directly, without the skin's bar manager, and is declared after the skin
    // because it works on the skin's layout manager and must be destroyed first.
    maquillage::Touchbar bar (skin.manager, window->getPeer(), "bar");
    bar.activate();
    ASSERT_TRUE (bar.isActive());
    ASSERT_EQ (maquillage::headless::Window::of (window->getPeer(), false)->nextResponder, bar.getDelegate());

    // Deleting the component destroys its peer too. The bar must notice this by itself, take its
    // delegate out of the chain and drop its peer pointer, because the second activate() would
    // otherwise use a deleted object.
    window.reset();
    EXPECT_FALSE (bar.isActive()) << "the window going deactivates the bar";
    bar.activate();
    EXPECT_FALSE (bar.isActive()) << "and the bar forgot its peer";
    EXPECT_EQ (bar.getDelegate()->nextResponder, nullptr);
}

TEST (TouchbarManager, WithoutSupportBarsHaveNoItemsButTheirNodesStillWork)
{
    // The switch is global, so it is set before the skin builds its bar and turned back after the
    // inner scope has ended. The skin is thus built and taken down in the same state.
    maquillage::headless::System::setSupported (false);
    {
        TouchbarSkin skin ({{"bar.xml", barDocument ("bar\" default=\"true",
                                                     "<button id=\"b\" onClick=\"hit()\">b</button>")}});
        auto* bar = skin.bar ("bar");
        ASSERT_NE (bar, nullptr);
        // The bar object and its nodes exist without support; the native half, the item list and
        // the touch bar, is null. Callers have to expect that.
        EXPECT_EQ (bar->getNativeItems(), nullptr);
        EXPECT_EQ (bar->makeTouchBar(), nullptr);
        // The default attribute would normally activate the bar on loading, but there is nothing
        // to activate without support.
        EXPECT_FALSE (bar->isActive());
        EXPECT_EQ (skin.bars().getActiveTouchbar(), "");

        auto* widget =
            dynamic_cast<maquillage::StylableImageButtonComponent*> (skin.node ("b")->getComponent());
        ASSERT_NE (widget, nullptr);
        // There is no native item to touch, so the click is given to the skin button directly. Its
        // script runs later on the action queue, hence the repeated wait for an idle queue before
        // the record is searched.
        widget->triggerClick();
        EXPECT_TRUE (testing_support::waitUntil (
            [&]
            {
                skin.rig.actions->waitUntilIdle (5000);
                return skin.rig.recording.log->scripts().contains ("hit()");
            }));
    }
    maquillage::headless::System::setSupported (true);
}

TEST (LayoutComponentFactory, TheBodyIsADragAndDropContainerAndUnknownTypesMakeNothing)
{
    maquillage::LayoutComponentFactory factory;

    juce::String type ("body");
    // A component can be made without any of the three helper pointers, so the factory is tested
    // here without a skin or a window.
    auto body = factory.createComponent (type, "body", {}, {}, nullptr, nullptr, nullptr);
    ASSERT_NE (body, nullptr);
    EXPECT_NE (dynamic_cast<maquillage::LayoutComponentThatIsDragAndDropContainer*> (body.get()), nullptr);
    EXPECT_EQ (body->getComponentID(), "body");

    type = "block";
    auto block = factory.createComponent (type, "b", "text", {}, nullptr, nullptr, nullptr);
    ASSERT_NE (block, nullptr);
    // Only the body type gets the container class that hosts dragging; a block is a plain node.
    EXPECT_EQ (dynamic_cast<maquillage::LayoutComponentThatIsDragAndDropContainer*> (block.get()), nullptr);
    EXPECT_EQ (block->getOwnText(), "text");
    type = "slider";
    // An unknown type gives null instead of an empty component, so callers must check the result.
    // slider is such a type even though a bar document accepts it as a tag, as does the longer
    // name slider-horizontal.
    EXPECT_EQ (factory.createComponent (type, "s", {}, {}, nullptr, nullptr, nullptr), nullptr);
}

} // namespace touchbar_manager_test
