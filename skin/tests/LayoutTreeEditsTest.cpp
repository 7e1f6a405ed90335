/*
 * Exercises changes to a built layout tree: adding, removing, moving and looking up nodes,
 * switching cases, and deleting the body. Many cases call the manager from a second thread, where
 * a change is posted and takes effect once the message thread handles it. Joining such a thread
 * delivers nothing, so the cases join first, check that the tree is unchanged or alter it, and
 * then let messages run. Others watch a load from the inside through a listener, or read component
 * ids straight from skin files without building a tree.
 */
#include "skin/tests/support/EditedSkins.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinManager.h"
#include "skin/layout/SkinSourceFile.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using maquillage::LayoutComponent;
using maquillage::LayoutManager;
using skin_testing::EditedSkin;
using skin_testing::kEditStyles;

namespace tree_edits_test
{
// Lets a case run code in the middle of a load, at the moment the manager announces that the
// layout is about to be built again. With no function set, the announcement is ignored.
struct ReloadListener : maquillage::LayoutManagerListener
{
    std::function<void()> onWillReinitialise;
    void layoutInitializationComplete (LayoutManager*) override {}
    void layoutWillBeReInitialized (LayoutManager*, maquillage::SkinSource* const&) override
    {
        if (onWillReinitialise)
            onWillReinitialise();
    }
};

// Counts the direct children that are nodes. A node also holds its own widget as a child, so the
// plain number of children would be too high.
int countNodeChildren (const juce::Component& component)
{
    int count = 0;

    for (auto* child : component.getChildren())
        count += dynamic_cast<const LayoutComponent*> (child) != nullptr ? 1 : 0;

    return count;
}

} // namespace tree_edits_test

using namespace tree_edits_test;

TEST (LayoutTreeEdits, AWorkersOperationsArePostedByTypeAndRunInOrderOnTheMessageThread)
{
    EditedSkin skin (
        kEditStyles,
        R"(<edited-block id="box" class="box"><edited-block id="a"/><edited-block id="b"/></edited-block>
        <edited-block id="victim"/><edited-block id="list"><edited-block id="l1"/><edited-block id="l2"/></edited-block>)");
    ASSERT_EQ (skin.loadResult, 0);
    auto& manager = skin.manager;
    auto* a = skin.node ("a");
    auto* b = skin.node ("b");
    bool templatePosted = false;

    std::thread worker (
        [&]
        {
            // The order of these calls decides the result: red joins box, box is removed, and red
            // is then swapped for half, which leaves half alone. Run in another order, the swap
            // could find no red to replace.
            manager.invokeMethod ("box", "flash", "1", true);
            manager.addClass ("box", "red", false, false);
            manager.removeClass ("box", "box", false, false);
            manager.modifyClasses ("box", "red", "half", false, false);
            manager.setComponentVisible (a, false, false);
            templatePosted = manager.setComponentTemplateArgument (b, "n", "v");
            manager.appendChild ("box", R"(<edited-block id="added"/>)");
            manager.removeChild ("victim", 0);
            manager.removeAllChildren ("list", 0);
        });
    worker.join();

    // A plain bool is enough, as the worker writes it and this thread reads it after the join.
    EXPECT_TRUE (templatePosted);
    EXPECT_TRUE (manager.types.isEmpty()) << "nothing runs on the worker";
    EXPECT_EQ (skin.classesOf ("box"), juce::StringArray ("box"));
    // An entry is added to types for each message handled. Nine calls were made, so nine entries
    // mean that the whole queue has been delivered.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return manager.types.size() == 9; }));

    // The codes follow the order of the calls: 2 for the method call, 3 to 5 for the class
    // changes, 6 and 7 for visibility and template argument, then 9, 12 and 13 for appending,
    // removing one and removing the children.
    EXPECT_EQ (manager.types, juce::Array<int> (2, 3, 4, 5, 6, 7, 9, 12, 13));
    EXPECT_EQ (skin.widget ("box")->calls, juce::StringArray ("flash(1)"));
    EXPECT_EQ (skin.classesOf ("box"), juce::StringArray ("half")) << "added, removed and swapped in order";
    EXPECT_FALSE (a->describedStyle.visible.getValue());
    EXPECT_EQ (b->getTemplateArguments()["n"], "v");
    EXPECT_NE (skin.node ("added"), nullptr);
    EXPECT_EQ (skin.node ("victim"), nullptr);
    EXPECT_EQ (skin.node ("l1"), nullptr);
    EXPECT_EQ (countNodeChildren (*skin.node ("list")), 0);
}

TEST (LayoutTreeEdits, NodesDeletedBeforeDeliveryAreSkippedAndReservedTypesDoNothing)
{
    EditedSkin skin (kEditStyles,
                     R"(<edited-block id="box" class="box"><edited-block id="a"/></edited-block>)");
    auto& manager = skin.manager;
    auto* a = skin.node ("a");

    std::thread worker (
        [&]
        {
            manager.setComponentVisible (a, false, false);
            manager.setComponentTemplateArgument (a, "n", "v");
        });
    worker.join();
    // Called on the message thread, so it runs at once and overtakes the two messages still in the
    // queue. They are delivered for a node that no longer exists: both codes are recorded, but the
    // deleted node must not be touched.
    manager.removeChild ("a", 0);
    testing_support::drainMessages();
    EXPECT_EQ (manager.types, juce::Array<int> (6, 7));

    // Messages of codes that are never posted carry nothing this class made: they are neither run nor freed.
    int sentinel = 0;

    for (auto type : {8, 10, 11, 14, 99})
    {
        vice::MessageListener::MessagePtr message (new vice::MessageListener::Message());
        message->type = type;
        // Points to a local variable. A handler that deleted the payload or read it as posted
        // arguments would break here.
        message->payload = &sentinel;
        manager.postMessage (message);
    }

    // Must run before sentinel goes out of scope, since the queued messages still point to it.
    testing_support::drainMessages();
    EXPECT_EQ (skin.classesOf ("box"), juce::StringArray ("box"));
    EXPECT_NE (skin.node ("box"), nullptr);
}

TEST (LayoutTreeEdits, LayoutRequestsReadTheHeldBackFlagWhenHandled)
{
    EditedSkin skin (
        kEditStyles,
        R"(<edited-block id="box" class="box"><edited-block id="inner" class="half"/></edited-block>)");
    auto& manager = skin.manager;
    auto* box = skin.node ("box");
    auto* inner = skin.node ("inner");
    ASSERT_EQ (inner->getWidth(), 100);
    // Writing the width moves nothing by itself. The inner node takes half of the box, so its
    // width goes from 100 to 150 once a layout runs, which makes it the sign that one did.
    box->describedStyle.width = 300;
    box->displayedStyle.width = 300;

    // Posted while allowed, held back when handled: nothing moves.
    std::thread first ([&] { manager.updateLayoutOf (box, false, false, false, 0); });
    first.join();
    // Set between posting and delivery, so the message was posted while layouts were allowed but
    // is handled while they are held back.
    manager.setPreventLayoutUpdates (true);
    testing_support::drainMessages();
    EXPECT_EQ (inner->getWidth(), 100);

    // Posted while held back (the worker writes the flag itself), allowed again when handled: it runs.
    std::thread second ([&] { manager.updateLayoutOf (box, false, false, false, 0); });
    second.join();
    std::thread third ([&] { manager.setPreventLayoutUpdates (false); });
    // The flag is cleared before messages are delivered. The request posted while layouts were
    // held back therefore runs, and the inner node gets 300 / 2 = 150.
    third.join();
    testing_support::drainMessages();
    EXPECT_EQ (inner->getWidth(), 150);
}

TEST (LayoutTreeEdits, ASynchronousMethodCallWaitsForItsDeliveryAtMostASecond)
{
    EditedSkin skin (kEditStyles, R"(<edited-button id="go"/>)");
    auto& manager = skin.manager;
    auto* widget = skin.widget ("go");

    // Delivered while the worker waits: the method has run when the call returns.
    std::atomic<bool> done{false};
    // Starts at -1 so that a worker that never got past its call is told apart from one that saw
    // no calls. It needs no atomic, because it is read after the worker has been joined.
    int callsSeen = -1;
    auto pressFromWorker = [&] (const juce::String& argument)
    {
        // Reset for each use; a true left from the first press would end the second wait at once.
        done = false;
        return std::thread (
            [&, argument]
            {
                // The argument is captured by copy, since the reference passed to the outer lambda
                // may be gone by the time this thread reads it.
                manager.invokeMethod ("go", "press", argument, false);
                callsSeen = widget->callCount.load();
                done = true;
            });
    };

    auto waiting = pressFromWorker ("");
    // This wait keeps delivering messages, so the method runs on this thread while the worker is
    // still waiting for it.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return done.load(); }));
    waiting.join();
    EXPECT_EQ (callsSeen, 1);

    // Not delivered in time: the call gives up, and the late delivery still runs harmlessly.
    auto givingUp = pressFromWorker ("late");
    // This wait delivers no messages, so the worker's time runs out and it returns with the count
    // still at 1. The message stays queued, and the drain below runs it as press(late).
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return done.load(); }));
    givingUp.join();
    EXPECT_EQ (callsSeen, 1);
    testing_support::drainMessages();
    EXPECT_EQ (widget->calls, juce::StringArray ("press()", "press(late)"));

    // A script running inside a load never waits for the loading message thread (a wait would last a
    // whole second, since this thread is blocked in the join).
    ReloadListener listener;
    auto elapsed = std::chrono::milliseconds (0);
    listener.onWillReinitialise = [&]
    {
        // Restricts the check to an announcement made during a load; otherwise the hook stays
        // armed.
        if (!manager.isLoading())
            return;

        const auto start = std::chrono::steady_clock::now();
        std::thread duringLoad ([&] { manager.invokeMethod ("go", "press", "load", false); });
        duringLoad.join();
        elapsed =
            std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start);
        listener.onWillReinitialise = nullptr;
    };
    manager.addListener (&listener);
    ASSERT_EQ (manager.loadSkin (&skin.source, -1, true, true, true, nullptr), 0);
    manager.removeListener (&listener);
    // The elapsed time starts at zero and would pass even if the hook had not run. The press(load)
    // entry below is what shows that it did.
    EXPECT_LT (elapsed.count(), LayoutManager::kMessageThreadWaitMs);
    testing_support::drainMessages();
    // The load has replaced the tree, so the widget pointer taken at the start must not be used
    // any more and the widget is looked up again.
    ASSERT_NE (skin.widget ("go"), nullptr);
    EXPECT_EQ (skin.widget ("go")->calls, juce::StringArray ("press(load)"))
        << "run after the load, on the new tree";
}

TEST (LayoutTreeEdits, TreeOperationsActOnTheFirstNodeAndRestyleEvenWhenNothingChanged)
{
    EditedSkin skin (kEditStyles,
                     R"(<edited-block id="twin" class="box"/><edited-block id="twin" class="box"/>
        <edited-block id="box" class="box"/>)");
    auto& manager = skin.manager;

    // Both nodes have this id, but the change reaches just the first.
    manager.addClass ("twin", "red", false, false);
    EXPECT_TRUE (skin.node ("twin", 0)->describedStyle.classes.contains ("red"));
    EXPECT_FALSE (skin.node ("twin", 1)->describedStyle.classes.contains ("red"));

    struct StyleListener : LayoutComponent::Listener
    {
        void styleChanged (LayoutComponent*) override { ++heard; }
        int heard = 0;
    } listener;
    auto* box = skin.node ("box");
    box->addListener (&listener);
    auto* widget = skin.widget ("box");
    const auto applied = widget->stylesApplied;

    // The class is already there, so the list stays the same. The style is applied once more and
    // the listener is told all the same.
    manager.addClass ("box", "box", true, false);
    EXPECT_EQ (skin.classesOf ("box"), juce::StringArray ("box"));
    EXPECT_EQ (widget->stylesApplied, applied + 1) << "the style is applied again";
    EXPECT_TRUE (widget->lastUpdateFlag);
    EXPECT_EQ (listener.heard, 1);

    // Spaces and tabs both separate class names, and blanks at the ends add no empty entry: the
    // text yields hand and glow. The first shows in the cursor, the second in the effect.
    manager.addClass ("box", " hand\tglow ", false, false);
    EXPECT_EQ (skin.classesOf ("box"), juce::StringArray ("box", "hand", "glow"));
    EXPECT_EQ (box->getCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_EQ (box->getMouseCursor(), juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
    EXPECT_NE (box->getGlowEffect(), nullptr);
    EXPECT_EQ (widget->getComponentEffect(), box->getGlowEffect());

    // A JUCE component does not own its effect but keeps a plain pointer to it. The widget must
    // therefore let go when the node drops its effect, or it would point to a deleted object.
    manager.removeClass ("box", "glow", false, false);
    EXPECT_EQ (widget->getComponentEffect(), nullptr) << "the effect was set before";
    EXPECT_EQ (box->getGlowEffect(), nullptr);
    EXPECT_EQ (listener.heard, 2) << "removing tells no listener";

    manager.addClass ("nobody", "red", true, false);
    manager.removeClass ("nobody", "red", true, false);
    // The listener is a local object declared after skin, so the node would outlive it and keep a
    // dangling pointer.
    box->removeListener (&listener);
}

TEST (LayoutTreeEdits, RemovingAllChildrenWithAFadeEndsAndKeepsTheNodesWidget)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="list" class="box"><edited-block id="l1" class="half"/>
        <edited-block id="l2" class="half"><edited-block id="deep"/></edited-block><edited-button id="l3" class="half"/></edited-block>)");
    auto* list = skin.node ("list");
    auto* widget = list->getComponent();
    ASSERT_TRUE (list->isShowing());
    // These pointers turn null when their component is deleted, which allows the check after the
    // call without touching freed memory. The second one covers a grandchild.
    juce::Component::SafePointer<juce::Component> l2 (skin.node ("l2")), deep (skin.node ("deep"));

    // The call does not wait for the fade: the nodes are already deleted and out of the lookups
    // when it returns.
    skin.manager.removeAllChildren ("list", 200);

    EXPECT_EQ (countNodeChildren (*list), 0);
    EXPECT_EQ (list->getComponent(), widget);
    EXPECT_EQ (widget->getParentComponent(), list) << "the node's own widget stays in place";
    EXPECT_EQ (l2.getComponent(), nullptr);
    EXPECT_EQ (deep.getComponent(), nullptr);
    EXPECT_EQ (skin.node ("deep"), nullptr);
    // The animator belongs to the desktop and outlives this case, so fades still in progress are
    // ended here without moving anything to its final place.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
}

TEST (LayoutTreeEdits, AppendedTextIsBuiltLaidOutSwitchedAndResolved)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="box" class="box"/>)");
    auto& manager = skin.manager;
    auto* console = maquillage::DeveloperConsole::getInstance();
    console->clear();

    // The tag is not closed, so nothing is built. The next call has valid text but names a parent
    // that does not exist, and is dropped as well.
    manager.appendChild ("box", R"(<edited-block id="broken")");
    manager.appendChild ("nobody", R"(<edited-block id="x"/>)");
    EXPECT_EQ (countNodeChildren (*skin.node ("box")), 0);
    EXPECT_EQ (console->getText(), "") << "text that does not parse is dropped silently";

    control::ControlAddress address;
    ASSERT_TRUE (address.parse ("@ctl[0x1][0x2][][0x21]"));
    auto registry = skin_testing::makePadAliases (address);
    manager.setAliasTranslator (registry.get());

    // One call covers the steps that follow building: half is laid out at 100, the case marked as
    // default is shown although the other comes first, and the alias of pad is resolved so that it
    // can be found by its address.
    manager.appendChild ("box", R"(<edited-block id="half" class="half"/>
        <edited-block id="one" switchId="s" switchCaseId="one"/><edited-block id="two" switchId="s" switchCaseId="two" defaultCase="true"/>
        <edited-button id="pad" controlAddress="fam(Pad)[0x1].State"/>)");

    ASSERT_NE (skin.node ("half"), nullptr);
    EXPECT_EQ (skin.node ("half")->getWidth(), 100) << "laid out inside the box";
    EXPECT_EQ (manager.getCurrentSwitchCase ("s"), "two");
    EXPECT_FALSE (skin.node ("one")->describedStyle.visible.getValue());
    EXPECT_TRUE (skin.node ("two")->describedStyle.visible.getValue());
    EXPECT_EQ (manager.getComponentsByAddress (address.toString()),
               juce::Array<LayoutComponent*> (skin.node ("pad")));
    manager.setAliasTranslator (nullptr);
}

TEST (LayoutTreeEdits, LookUpsPreferNamedNodesAndCopyTheirLists)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="n"/><edited-block id="n"/><edited-button id="b"/>)");
    auto& manager = skin.manager;

    EXPECT_EQ (manager.getComponent ("n", true), skin.node ("n", 0));
    // The name that counts is the widget's. With the first one blank the lookup moves on to the
    // second node; with both blank it gives null, while passing false still returns the first node
    // by its id.
    skin.node ("n", 0)->getComponent()->setName ("");
    EXPECT_EQ (manager.getComponent ("n", true), skin.node ("n", 1));
    skin.node ("n", 1)->getComponent()->setName ("");
    EXPECT_EQ (manager.getComponent ("n", true), nullptr) << "no node has a name";
    EXPECT_EQ (manager.getComponent ("n", false), skin.node ("n", 0));
    EXPECT_EQ (manager.getComponent ("", false), nullptr);

    EXPECT_EQ (manager.getComponentsById ("n").size(), 2);
    EXPECT_EQ (manager.getFirstComponentOfType ("edited-button"), skin.node ("b")->getComponent());
    EXPECT_EQ (manager.getComponentsByType ("edited-block").size(), 2) << "the two blocks";
    // Types are compared whole: block finds the body and not the two edited-block nodes.
    EXPECT_EQ (manager.getComponentsByType ("block").size(), 1) << "the body";
    EXPECT_EQ (manager.getFirstComponentOfType ("slider"), nullptr);
    EXPECT_FALSE (manager.isMouseOver ("b"));
    EXPECT_FALSE (manager.isMouseOver ("nobody"));
}

TEST (LayoutTreeEdits, AWorkersQueriesAreAnsweredByTheMessageThreadOrReadWhileItWaitsOnAScript)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="box" class="box"/>)");
    auto& manager = skin.manager;

    std::atomic<bool> done{false};
    LayoutComponent* found = nullptr;
    bool hasIt = false;
    std::jthread asking (
        [&]
        {
            found = manager.getComponent ("box", false);
            hasIt = manager.hasClass ("box", "box");
            done = true;
        });
    // Messages must be delivered while waiting, because the worker's questions are answered on
    // this thread. Joining right away would block it.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return done.load(); }));
    asking.join();
    EXPECT_EQ (found, skin.node ("box"));
    EXPECT_TRUE (hasIt);

    // Blocked in a synchronous script call, this thread delivers nothing: an answer can only come from
    // reading the maps directly (a wait would run out and give null).
    {
        LayoutManager::ScopedSynchronousScriptCall blocked (manager);
        // Cleared so that the answer from the first part cannot make the second check pass.
        found = nullptr;
        std::thread script ([&] { found = manager.getComponent ("box", false); });
        script.join();
    }
    EXPECT_EQ (found, skin.node ("box"));
}

TEST (LayoutTreeEdits, AQueryAnsweredForABlockedMessageThreadEndsBeforeTheThreadLeavesTheCall)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="box" class="box"/>)");
    auto& manager = skin.manager;
    std::atomic<bool> blocked{false}, inCall{false};
    std::atomic<int> answers{0};

    // A script thread asks while the message thread is blocked; the message thread then leaves the call
    // and changes the maps that the query walks.
    std::jthread script (
        [&] (std::stop_token stop)
        {
            while (!stop.stop_requested())
            {
                // Outside the blocked phase the thread just spins, so it starts its queries while
                // the message thread is held in the call.
                if (!blocked)
                    continue;

                inCall = true;
                manager.getComponent ("box", false);
                inCall = false;
                ++answers;
            }
        });

    // The overlap depends on timing, so it is repeated to give a query many chances to be under
    // way when the call ends.
    for (int round = 0; round < 100; ++round)
    {
        {
            LayoutManager::ScopedSynchronousScriptCall call (manager);
            // Read before queries are allowed, so the wait below ends after at least one answer
            // given inside the scope.
            const auto before = answers.load();
            blocked = true;
            ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop ([&] { return answers > before; }));
            // Stops new queries, but one may already be walking the maps. Leaving the scope has to
            // wait for it, because the next two calls change those maps.
            blocked = false;
        }

        manager.appendChild ("box", R"(<edited-block id="added"/>)");
        manager.removeAllChildren ("box", 0);
        // A query that passed the check just before the flag was cleared may now depend on this
        // thread for its answer. Delivering messages lets it finish before the next round.
        ASSERT_TRUE (testing_support::waitUntil ([&] { return !inCall.load(); }));
    }

    script.request_stop();
    script.join();
    EXPECT_NE (skin.node ("box"), nullptr);
}

TEST (LayoutTreeEdits, DeletingTheLayoutParentOfADesktopWindowDeletesTheWindow)
{
    EditedSkin skin (
        R"(<page width="400" height="300"/><floating isOnDesktop="1" width="120" height="80"/>)",
        R"(<edited-block id="holder"><edited-block id="window" class="floating"><edited-block id="inside"/></edited-block></edited-block>)");
    auto& manager = skin.manager;
    // A desktop window is not a JUCE child of its layout parent, so the manager lists it
    // separately. Deleting the holder has to find the window through these lists and take it out
    // of both, or they would keep a pointer to a deleted node.
    ASSERT_EQ (manager.desktopComponents.size(), 1);
    juce::Component::SafePointer<LayoutComponent> window (skin.node ("window"));
    EXPECT_TRUE (window->isOnDesktop());

    manager.deleteComponent (skin.node ("holder"), 0);

    EXPECT_TRUE (manager.desktopComponents.isEmpty());
    EXPECT_TRUE (manager.desktopComponentParents.isEmpty());
    EXPECT_EQ (window.getComponent(), nullptr) << "deleted with its layout parent";
    EXPECT_EQ (skin.node ("inside"), nullptr);
    EXPECT_EQ (skin.node ("holder"), nullptr);
    manager.deleteComponent (nullptr, 0);
}

TEST (LayoutTreeEdits, MovedNodesLandWhereTheirReferencesSay)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="dest" class="box"/>
        <edited-block id="dest" class="box"><edited-block id="a"/><edited-block id="b"/><edited-block id="c"/></edited-block>
        <edited-block id="m" class="half"/>)");
    auto& manager = skin.manager;
    auto* shown = skin.node ("dest", 1);
    auto* m = skin.node ("m");
    // Hides the first of the two nodes named dest, so the moves below have to pick the second one,
    // which is showing.
    skin.node ("dest", 0)->describedStyle.visible = false;
    manager.updateLayout (0, false);
    ASSERT_TRUE (shown->isShowing());

    struct Case
    {
        const char* name;
        const char* after;
        const char* second;
        bool referenceFirst;
        int expected;
    };

    // The shown node's children: its widget at 0, then a, b, c.
    const Case cases[] = {
        {"after a reference", "a", "", false, 2},
        {"before a second reference at index 2", "", "b", false, 1},
        {"a second reference at index 0 appends", "", "a", true, 4},
        {"an after-id that is no child goes first", "nobody", "", false, 0},
        {"no reference appends", "", "", false, 4},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        // Brings a to index 0, ahead of the widget. It stays there for the later rows, whose
        // results do not depend on it.
        if (c.referenceFirst)
            skin.node ("a")->toBack();

        manager.moveComponent ("m", "dest", c.after, c.second);
        EXPECT_EQ (m->getParentComponent(), shown) << "a visible, showing parent is chosen";
        EXPECT_EQ (shown->getIndexOfChildComponent (m), c.expected);
        EXPECT_EQ (m->getWidth(), 100) << "laid out in its new parent";
    }

    // Into itself or its own subtree: nothing.
    manager.moveComponent ("dest", "a", "", "");
    EXPECT_EQ (skin.node ("a")->getParentComponent(), shown);
    manager.moveComponent ("m", "m", "", "");
    manager.moveComponent ("m", "nobody", "", "");
    EXPECT_EQ (m->getParentComponent(), shown);
}

TEST (LayoutTreeEdits, SwitchingCasesHandsWidgetsOverByIdAndKeepsTheShownCase)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="tabs" class="box">
        <edited-block id="caseA" switchId="s" switchCaseId="a"><edited-button id="shared"/><edited-button id="onlyA"/></edited-block>
        <edited-block id="caseB" switchId="s" switchCaseId="b"/></edited-block>
        <edited-block id="elsewhere"><edited-button id="outside"/></edited-block>)");
    auto& manager = skin.manager;
    auto* caseB = skin.node ("caseB");
    const auto sharedWidget = skin.node ("shared")->getComponent();
    const auto outsideWidget = skin.node ("outside")->getComponent();

    // The new case's nodes waiting for the widgets of their ids.
    auto waitingShared = std::make_unique<LayoutComponent>();
    // The name is what pairs a waiting node with the widget to take over, so these two match the
    // buttons shared and outside.
    waitingShared->setName ("shared");
    auto waitingOutside = std::make_unique<LayoutComponent>();
    waitingOutside->setName ("outside");
    caseB->addChildComponent (waitingShared.get());
    caseB->addChildComponent (waitingOutside.get());
    manager.registerComponent (waitingShared.get(), false);
    manager.registerComponent (waitingOutside.get(), false);

    // This case is already shown. Nothing is handed over, even though a node of the same name is
    // waiting in the other case.
    manager.switchCase ("s", "a");
    EXPECT_EQ (skin.node ("shared")->getComponent(), sharedWidget) << "the shown case keeps its widgets";
    EXPECT_TRUE (skin.node ("caseA")->describedStyle.visible.getValue());

    // Each waiting node receives the widget of its name, from the old case or from elsewhere in
    // the tree. The node onlyA has no counterpart in the new case and keeps its widget.
    manager.switchCase ("s", "b");
    EXPECT_EQ (waitingShared->getComponent(), sharedWidget);
    EXPECT_EQ (sharedWidget->getParentComponent(), waitingShared.get());
    EXPECT_EQ (waitingOutside->getComponent(), outsideWidget) << "taken from outside the old case";
    EXPECT_EQ (skin.node ("shared")->getComponent(), nullptr);
    EXPECT_NE (skin.node ("onlyA")->getComponent(), nullptr);
    EXPECT_EQ (manager.getCurrentSwitchCase ("s"), "b");
    EXPECT_FALSE (skin.node ("caseA")->describedStyle.visible.getValue());
    EXPECT_TRUE (caseB->describedStyle.visible.getValue());
    // The emptied node and the one that took the widget are both listed, once each.
    EXPECT_EQ (manager.getComponentsByName ("shared").size(), 2) << "registered again without repeats";

    manager.switchCase ("s", "missing");
    manager.switchCase ("unknown", "a");
    EXPECT_EQ (manager.getCurrentSwitchCase ("s"), "b");

    // The case owns these two nodes and deletes them before the skin goes away, so the manager has
    // to forget them first.
    manager.unregisterComponent (waitingShared.get(), false);
    manager.unregisterComponent (waitingOutside.get(), false);
}

TEST (LayoutTreeEdits, BoundsStayWhileMotionIsPreventedOrTheNodeIsAFreeWindow)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="box" class="box"/>)");
    auto& manager = skin.manager;
    auto* box = skin.node ("box");
    const auto before = box->getBounds();

    manager.setPreventComponentMotion (true);
    manager.setComponentBounds (box, 5, 6, 70, 80, false);
    EXPECT_EQ (box->getBounds(), before);
    manager.setPreventComponentMotion (false);

    // With the value 2 the call leaves the bounds alone as well. It is set back to 0 below so that
    // the same call can then take effect.
    box->describedStyle.isOnDesktop = 2;
    manager.setComponentBounds (box, 5, 6, 70, 80, false);
    EXPECT_EQ (box->getBounds(), before);
    box->describedStyle.isOnDesktop = 0;

    manager.setComponentBounds (box, 5, 6, 70, 80, false);
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (5, 6, 70, 80));

    manager.setComponentBounds (box, 10, 10, 20, 20, true);
    // Started at the body, the cancelling reaches the animated box beneath it, and true makes it
    // jump to where it was heading.
    LayoutManager::cancelAnimations (skin.node ("body"), true);
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (10, 10, 20, 20)) << "cancelled at its destination";
    manager.setComponentBounds (nullptr, 0, 0, 1, 1, false);
}

TEST (LayoutTreeEdits, TheBodyDeletedDuringAReloadIsOnlyForgotten)
{
    EditedSkin skin (kEditStyles, R"(<edited-block id="box" class="box"/>)");
    auto& manager = skin.manager;
    ReloadListener listener;
    bool forgotten = false, stillLoaded = false;
    listener.onWillReinitialise = [&]
    {
        // During a load, deleting the body makes the manager forget it but keeps the skin marked
        // as loaded. Clearing everything here would pull the state away from the load still in
        // progress.
        manager.deleteComponent (manager.getBodyComponent(), 0);
        forgotten = !manager.hasBody();
        stillLoaded = manager.isSkinLoaded();
        listener.onWillReinitialise = nullptr;
    };
    manager.addListener (&listener);
    // False goes with a reload that did build the tree, as the lookup of box below shows.
    EXPECT_FALSE (manager.reload (true, true, true, -1, true));
    manager.removeListener (&listener);
    EXPECT_TRUE (forgotten);
    EXPECT_TRUE (stillLoaded) << "nothing was cleared";
    EXPECT_NE (skin.node ("box"), nullptr) << "the reload built the tree again";
}

TEST (LayoutTreeEdits, TheBodyDeletedOutsideALoadClearsTheTreeAndReleasesAFolderSkin)
{
    const testing_support::TempDirectory temporary;
    const auto& folder = temporary.getFolder();
    folder.getChildFile ("manifest.xml").replaceWithText ("<application/>");
    folder.getChildFile ("application.xml")
        .replaceWithText (R"(<application><body><block id="box"/><block id="other"/></body></application>)");

    // Works on the shared instances, as the skin manager's current source is part of what is
    // checked. They are cleared and deleted at the end so that no state reaches other cases.
    auto* manager = LayoutManager::getInstance();
    ASSERT_EQ (manager->loadSkin (new maquillage::SkinSourceFile (folder.getFullPathName(), -1), -1, true,
                                  true, true, nullptr),
               0);
    ASSERT_NE (maquillage::SkinManager::getInstance()->getCurrentSkinSource(), nullptr);
    ASSERT_NE (manager->getComponent ("other", false), nullptr);

    // Outside a load, removing the body by its id clears the whole tree, so the node other is gone
    // too, and the current skin source is released with it.
    manager->removeChild ("body", 0);

    EXPECT_FALSE (manager->hasBody());
    EXPECT_FALSE (manager->isSkinLoaded());
    EXPECT_EQ (manager->getComponent ("other", false), nullptr);
    EXPECT_EQ (maquillage::SkinManager::getInstance()->getCurrentSkinSource(), nullptr)
        << "the folder skin is released";
    manager->clear (true, true, true, true);
    LayoutManager::deleteInstance();
}

TEST (LayoutTreeEdits, SkinComponentIdsFollowIncludesAndPathsOpenTheirSources)
{
    const testing_support::TempDirectory temporary;
    const auto& folder = temporary.getFolder();
    folder.getChildFile ("manifest.xml").replaceWithText ("<application/>");
    folder.getChildFile ("application.xml")
        .replaceWithText (R"(<application><body id="root"><block id="a"><option id="skipped"/>
            <block id="b" disabled="true"/></block><include source="part.xml"/><block source="loop.xml"/>
            <block id="missing" source="gone.xml"><block id="kept"/></block><block id="a"/></body></application>)");
    folder.getChildFile ("part.xml")
        .replaceWithText (R"(<part><body><block id="p1"><block id="p2"/></block></body></part>)");
    folder.getChildFile ("loop.xml")
        .replaceWithText (R"(<loop><body><block id="l" source="loop.xml"/></body></loop>)");
    // The ids come in document order with repeats kept, so a appears twice. The option is passed
    // over, while the disabled b is listed. The part file adds p1 and p2 in place; l, whose source
    // is the very file it stands in, adds nothing; and a source that does not exist still leaves
    // missing and its child kept.
    const juce::StringArray expected ({"root", "a", "b", "p1", "p2", "missing", "kept", "a"});

    // The folder and the manifest inside it must lead to the same skin.
    for (auto path : {folder.getFullPathName(), folder.getChildFile ("manifest.xml").getFullPathName()})
    {
        auto ids = LayoutManager::getSkinComponentIds (path);
        ASSERT_NE (ids, nullptr);
        EXPECT_EQ (*ids, expected);
    }

    juce::ZipFile::Builder builder;
    builder.addFile (folder.getChildFile ("application.xml"), 0, "application.xml");
    builder.addFile (folder.getChildFile ("part.xml"), 0, "part.xml");
    const auto zip = folder.getChildFile ("skin.zip");
    {
        // The inner block closes the stream, so the archive is complete on disk before it is
        // opened for reading.
        juce::FileOutputStream out (zip);
        builder.writeToStream (out, nullptr);
    }
    auto zipped = LayoutManager::getSkinComponentIds (zip.getFullPathName());
    ASSERT_NE (zipped, nullptr);
    EXPECT_TRUE (zipped->contains ("p2"));

    EXPECT_EQ (LayoutManager::getSkinComponentIds (folder.getChildFile ("part.txt").getFullPathName()),
               nullptr);
    EXPECT_EQ (LayoutManager::getSkinComponentIds (folder.getChildFile ("absent.zip").getFullPathName()),
               nullptr);

    // The current skin's ids, and none without a current skin.
    auto* skins = maquillage::SkinManager::getInstance();
    // Drops any current skin left from before, so that the null answer really stands for having
    // none.
    skins->releaseCurrentSkin();
    LayoutManager manager;
    EXPECT_EQ (manager.getSkinComponentIds(), nullptr);
    skins->setCurrentSkinSource (new maquillage::SkinSourceFile (folder.getFullPathName(), -1), -1);
    auto current = manager.getSkinComponentIds();
    ASSERT_NE (current, nullptr);
    EXPECT_EQ (*current, expected);
    // The current source points into a temporary folder, so it is released before the case ends.
    skins->releaseCurrentSkin();
}
