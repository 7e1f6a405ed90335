/*
 * Runs a real pad timeline with a focused pad and follows the data both ways: a focus brings the
 * pad's media into the timeline, and moving the end handle changes the pad's envelope. The hook
 * has to be installed before the focused pad is built, since that is how it gets its timeline.
 */
#include "engine/pads/FocusedPad.h"
#include "engine/pads/PadTimeline.h"

#include "engine/tests/support/PadPlayRig.h"
#include "foundation/tests/support/TestSupport.h"

#include "control/ControlCenter.h"
#include "settings/SettingsManager.h"

#include <gtest/gtest.h>

namespace focused_pad_timeline_test
{

using testing_support::waitUntil;
using torvane_engine::FocusedPad;
using torvane_engine::Pad;
using torvane_engine::PadTimeline;

TEST (FocusedPadTimeline, TheFocusedPadFeedsItsTimelineAndHandleEditsReachTheShownPad)
{
    pad_test::PlayRig rig;
    control::ControlCenter centre;
    settings::SettingsManager settingsManager;
    PadTimeline::installTimelineHook (rig.session.getReaderFactory(), settingsManager, &rig.session);

    auto& cell = rig.add (0, Pad::loopGrid, 1, 0, rig.loop);
    cell.pad->registerControls();
    auto focused = std::make_unique<FocusedPad> (rig.session, nullptr, 0);
    rig.session.focusedPads[0] = focused.get();
    focused->setNextControllable (cell.pad.get());
    centre.setRootControllable (focused.get());

    auto* timeline = dynamic_cast<PadTimeline*> (focused->getTimeline());
    ASSERT_NE (timeline, nullptr) << "the hook makes the pad timeline";
    timeline->setSize (400, 100);
    focused->setFocus (1, 2);
    // Path and reader are both awaited, because the path alone does not show that the media can be
    // read.
    ASSERT_TRUE (waitUntil (
        [&]
        {
            return timeline->getSourcePath() == rig.loop.getFullPathName() &&
                   timeline->getCurrentReader() != nullptr;
        }));
    EXPECT_EQ (timeline->getCurrentReader()->lengthInSamples, 88200);

    timeline->resized();
    // The synchronous notification tells the slider's listeners before setValue returns; the pad's
    // envelope is still waited for.
    timeline->getHandle (PadTimeline::endHandle).setValue (0.5, juce::sendNotificationSync);
    ASSERT_TRUE (waitUntil ([&] { return std::abs (cell.pad->getEnvelope().end - 0.5f) < 1.0e-4f; }));
    // The end handle is property 1, so moving it also selects that property, first on the focused
    // pad and then on the timeline.
    EXPECT_EQ (focused->getSelectedAdsrProperty(), 1);
    ASSERT_TRUE (waitUntil ([&] { return timeline->getSelectedProperty() == 1; }));

    // The centre and the session drop their plain pointers before the focused pad is destroyed.
    // The shared hooks are cleared last, because the one installed was given this test's session
    // and settings.
    centre.setRootControllable (nullptr);
    rig.session.focusedPads = {};
    focused.reset();
    torvane_engine::PadTimelineView::Hooks::get() = {};
}

} // namespace focused_pad_timeline_test
