/*
 * Exercises the path of a ControlMessage: a Core takes it in postMessage, and the render tree acts
 * on it in handleMessage, whose result tells whether a new frame is needed. The static instance
 * counter of ControlMessage shows how many messages are alive, which lets the tests see what a
 * queue holds without looking inside it. The remaining tests cover what Core itself keeps:
 * options, output windows, listeners and slots. Most tests call the render tree directly on the
 * test thread, so the effects can be checked right after the call.
 */
#include "video/core/ControlMessage.h"
#include "video/core/Core.h"
#include "video/core/VideoResolution.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

using testing_support::waitUntil;
using video::ControlMessage;
using video::Core;

} // namespace

TEST (ControlMessage, CopiesCarryEveryFieldAndTheCounterFollowsEachInstance)
{
    // The counter is shared by the whole process, so the tests compare against a starting value
    // rather than zero.
    const auto before = ControlMessage::getInstanceCount();
    juce::WaitableEvent event;
    juce::var reply;
    {
        ControlMessage message (-1, video::MessageId::SetAlpha, 0.25, "x");
        // The message holds pointers to the event and the reply, and a copy holds the same ones.
        // That is why signalling through the copy below wakes whoever waits on the original's
        // event.
        message.setWaitEvent (&event);
        message.setReply (&reply);
        const ControlMessage copy (message);
        EXPECT_EQ (ControlMessage::getInstanceCount(), before + 2);
        EXPECT_EQ (copy.getId(), video::MessageId::SetAlpha);
        EXPECT_EQ (copy.getTarget(), -1);
        // The count is the number of values given, 0.25 and "x"; the third value stays void.
        EXPECT_EQ (copy.getCount(), 2);
        EXPECT_DOUBLE_EQ (static_cast<double> (copy.getValue0()), 0.25);
        EXPECT_EQ (copy.getValue1().toString(), "x");
        EXPECT_TRUE (copy.getValue2().isVoid());
        EXPECT_EQ (copy.getReply(), &reply);
        ASSERT_TRUE (copy.hasWaitEvent());
        copy.signalWaitEvent();
        // A wait of zero does not block: it is true only if the event has been signalled already.
        EXPECT_TRUE (event.wait (0));
    }
    EXPECT_EQ (ControlMessage::getInstanceCount(), before);
}

TEST (SamplerCoreRenderTree, UnknownAndUnassignedIdsAskForNoFrameWhileRedrawDoes)
{
    Core core (64);
    auto& tree = core.getRenderTree();
    // None of these ids may ask for a frame, nor may the negative one cause trouble.
    for (const int id : {0, 27, 134, 171, -5, 154, 170})
    {
        SCOPED_TRACE (id);
        EXPECT_FALSE (tree.handleMessage (ControlMessage (0, static_cast<video::MessageId> (id))));
    }
    for (const int id : {2, 19, 36, 168})
        EXPECT_TRUE (tree.handleMessage (ControlMessage (0, static_cast<video::MessageId> (id)))) << id;
    using video::MessageId;
    // These ids are known, but handling them changes nothing that calls for a new frame by itself.
    for (const auto id : {MessageId::RowLoopStarted, video::messageFor (MessageId::RowLoopChanged, 7),
                          MessageId::LoadSlotMedia, MessageId::SlotLoopChanged, MessageId::SetFxTiming,
                          MessageId::SetRecordFolder, MessageId::ExtractImage})
        EXPECT_FALSE (tree.handleMessage (ControlMessage (0, id, 1.0, 2.0, 3.0))) << video::toNumber (id);
}

TEST (SamplerCoreRenderTree, MasterValuesAreStoredOnlyForTheMasterTarget)
{
    Core core (64);
    auto& tree = core.getRenderTree();
    // Target -1 is the master; other targets are slots.
    EXPECT_TRUE (tree.handleMessage (ControlMessage (-1, video::MessageId::SetAlpha, 0.25)));
    // A slot's alpha also asks for a frame, but it must leave the master's at 0.25.
    EXPECT_TRUE (tree.handleMessage (ControlMessage (2, video::MessageId::SetAlpha, 0.75)));
    tree.handleMessage (ControlMessage (-1, video::MessageId::SetPerspectiveY, 0.3));
    tree.handleMessage (ControlMessage (-1, video::MessageId::SetSaturation, 0.1));
    tree.handleMessage (ControlMessage (0, video::MessageId::SetFxTiming, 0.5, 0.125));
    const auto values = core.getMasterValues();
    EXPECT_DOUBLE_EQ (values.alpha, 0.25);
    EXPECT_DOUBLE_EQ (values.saturation, 0.1);
    EXPECT_DOUBLE_EQ (values.perspectiveY[0], 0.3);
    // Nothing was sent for perspectiveX or hue, so these are the starting values. They also show
    // that setting perspectiveY did not touch its neighbour.
    EXPECT_DOUBLE_EQ (values.perspectiveX[0], -1.0);
    EXPECT_DOUBLE_EQ (values.hue, 0.5);
    EXPECT_EQ (tree.getFxTiming(), std::make_pair (0.5, 0.125));
}

TEST (SamplerCoreRenderTree, TheDeferredDeletionsGoAtTheNextMessage)
{
    Core core (64);
    auto& tree = core.getRenderTree();
    auto kept = std::make_shared<int> (7);
    std::weak_ptr<int> watch = kept;
    // The move leaves the tree as the sole owner, so the weak pointer expires exactly when the
    // tree lets go.
    tree.deferDeletion (std::move (kept));
    EXPECT_FALSE (watch.expired());
    tree.handleMessage (ControlMessage (0, video::MessageId::Redraw));
    EXPECT_TRUE (watch.expired());
}

TEST (Core, OptionsSetSizesAndKeepTheRenderSystemOnAnUnknownName)
{
    Core core (64);
    core.setOption ("RenderSystem", "Automatic Rendering Subsystem");
    core.setOption ("RenderSystem", "Software Rendering Subsystem");
    // Neither of the two names selects a system: the choice is -1 until the OpenGL name sets it to
    // 0.
    EXPECT_EQ (core.getRenderSystemChoice(), -1);
    core.setOption ("RenderSystem", "OpenGL Rendering Subsystem");
    EXPECT_EQ (core.getRenderSystemChoice(), 0);

    struct Case
    {
        const char* key;
        const char* value;
        // A plain function without a Core: the sizes are static state, which setOption changes for
        // the whole process and which outlasts this core.
        juce::Point<int> (*read)();
        juce::Point<int> expected;
    };
    // The order matters. A mode that gives 0 x 0 comes after one with a real size, so the zeros
    // must have been set and cannot be a leftover: mode 6 gives 3840 x 2160, then mode 7 clears
    // it.
    const Case cases[] = {
        {"VideoCaptureMode", "2", video::VideoResolution::getCaptureSize, {640, 480}},
        {"VideoCaptureMode", "7", video::VideoResolution::getCaptureSize, {0, 0}},
        {"VideoGeneratorResolutionMode", "6", video::VideoResolution::getGeneratorResolution, {3840, 2160}},
        {"VideoGeneratorResolutionMode", "7", video::VideoResolution::getGeneratorResolution, {0, 0}},
        {"VideoGeneratorResolutionMode", "1", video::VideoResolution::getGeneratorResolution, {640, 360}},
        {"VideoGeneratorResolutionMode", "-1", video::VideoResolution::getGeneratorResolution, {0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.key) + " " + c.value);
        core.setOption (c.key, c.value);
        EXPECT_EQ (c.read(), c.expected);
    }
}

TEST (Core, ARatioModeChangeForcesAFrameASecondLater)
{
    Core core (64);
    auto& tree = core.getRenderTree();
    // Clears any request that is already pending, which would otherwise look like the delayed one.
    tree.clearRedrawRequest();
    const auto start = juce::Time::getMillisecondCounterHiRes();
    core.setOption ("RatioMode", "2");
    EXPECT_EQ (tree.getRatioMode(), 2);
    // The mode itself is stored at once; only the forced frame comes later.
    EXPECT_FALSE (tree.isRedrawRequested());
    ASSERT_TRUE (waitUntil ([&] { return tree.isRedrawRequested(); }, std::chrono::milliseconds (5000)));
    // The limit is 950 and not 1000 milliseconds, to leave room for an inexact timer.
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - start, 950.0);
}

TEST (Core, FramesOfAZeroSideAreStoredAsFourByTwoAndFewViewsChangeNothing)
{
    Core core (64);
    // Only the addresses of these two serve, as handles to tell the windows apart.
    int a = 0, b = 0;
    // A single window is refused; two are accepted.
    EXPECT_FALSE (core.setOutputWindows ({&a}));
    ASSERT_TRUE (core.setOutputWindows ({&a, &b}));
    // One zero side is enough to replace both: 0 x 300 becomes 4 x 2, and the position is kept.
    core.heavyWeightBoundsChanged (&a, 10, 20, 0, 300);
    core.heavyWeightBoundsChanged (&b, 5, 6, 70, 80);
    // Null matches neither window, so both frames stay as they were.
    core.heavyWeightBoundsChanged (nullptr, 1, 1, 1, 1);
    EXPECT_EQ (core.getRenderTree().getWindowFrame (0), juce::Rectangle<int> (10, 20, 4, 2));
    EXPECT_EQ (core.getRenderTree().getWindowFrame (1), juce::Rectangle<int> (5, 6, 70, 80));
}

TEST (Core, ASynchronousMessageWithoutARenderThreadIsWokenAndDropped)
{
    Core core (64);
    // The core's data sources hand their start selections over through the message loop, which does not
    // run here: nothing of theirs is queued yet.
    const auto before = ControlMessage::getInstanceCount();
    juce::WaitableEvent event;
    ControlMessage message (80, video::MessageId::ExtractImage, "a.mov", 0.0, 0);
    message.setWaitEvent (&event);
    core.postMessage (message);
    // With no render thread nobody would ever handle the message, and a sender waiting for it
    // would hang. So postMessage signals the event before it returns.
    EXPECT_TRUE (event.wait (0));
    core.postMessage (ControlMessage (0, video::MessageId::Redraw));
    // The two are the local message and the queued copy of the redraw. Had the synchronous message
    // been queued as well, there would be three.
    EXPECT_EQ (ControlMessage::getInstanceCount(), before + 2) << "a plain message stays queued";
    core.stop();
    EXPECT_EQ (ControlMessage::getInstanceCount(), before + 1)
        << "the stop drops the queued message, not this one";
}

TEST (Core, ListenersAreAddedOnceAndHearTheOutputLastAddedFirst)
{
    Core core (64);
    std::vector<int> order;
    struct Listener final : video::CoreListener
    {
        Listener (std::vector<int>& log, int t) : order (log), tag (t) {}
        void coreOutputReady() override { order.push_back (tag); }
        // All listeners write to one log without a lock, as outputReady calls them on the calling
        // thread before it returns.
        std::vector<int>& order;
        int tag;
    };
    Listener first (order, 1), second (order, 2);
    core.addListener (&first);
    core.addListener (&second);
    // Adding it again must neither duplicate nor move it: a duplicate would give 1, 2, 1 and a
    // move 1, 2, but the result is 2, 1.
    core.addListener (&first);
    core.addListener (nullptr);
    core.outputReady();
    EXPECT_EQ (order, (std::vector<int>{2, 1}));
    core.removeListener (&second);
    core.outputReady();
    EXPECT_EQ (order, (std::vector<int>{2, 1, 1}));
}

TEST (Core, LoadsOutsideTheSlotsAreRefused)
{
    Core core (64);
    // Slots count from zero, so a core of 64 accepts 0 to 63.
    EXPECT_FALSE (core.loadSlot (-1, "a.mov", nullptr, 0, 1));
    EXPECT_FALSE (core.loadSlot (64, "a.mov", nullptr, 0, 1));
    EXPECT_TRUE (core.loadSlot (63, "a.mov", nullptr, 0, 1));
    // A request for 100 slots is cut to 80, which makes 79 the last valid index.
    Core big (100);
    EXPECT_EQ (big.getRenderTree().getSlotCount(), 80);
    EXPECT_FALSE (big.loadSlot (80, "a.mov", nullptr, 0, 1));
    EXPECT_EQ (big.getRenderTree().getSlotTable()[79].column, 9);
}
