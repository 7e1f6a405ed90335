/*
 * Checks which part of an envelope handle takes the mouse, what presses and drags report, and that
 * the sliders draw nothing. Hand-made mouse events go straight into a slider's mouse methods; the
 * timeline passes the outcome to the rig's owner, whose lists of selections and envelopes the
 * tests read. Those lists keep growing until cleared, so a test clears them before the action it
 * measures.
 */
#include "engine/pads/AdsrSlider.h"

#include "engine/tests/support/PadTimelineRig.h"

#include <gtest/gtest.h>

namespace adsr_slider_test
{

using timeline_rig::TimelineRig;
using torvane_engine::AdsrSlider;
using torvane_engine::PadTimeline;

// The component is both the event's target and its origin, so the points are local to it. The
// press point is passed separately because a drag is measured from it.
juce::MouseEvent sliderMouse (juce::Component& c, juce::Point<float> at, juce::Point<float> downAt,
                              bool dragged)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &c, &c, now, downAt, now, 1, dragged);
}

/** A timeline 400 x 100 (handle size 20) with the default envelope laid out. */
struct SliderRig
{
    SliderRig()
    {
        rig.timeline->setSize (400, 100);
        rig.timeline->setEnvelope (torvane_engine::AdsrSettings());
        // The layout that setSize triggers ran before the envelope was set, so the handles are
        // laid out again here.
        rig.timeline->resized();
    }

    TimelineRig rig;
};

TEST (AdsrSlider, OnlyTheBandAroundTheValueTakesTheMouseVerticalOnesMeasuredFromTheTop)
{
    SliderRig s;
    auto& end = s.rig.timeline->getHandle (PadTimeline::endHandle);
    ASSERT_EQ (end.getHandleSize(), 20);
    // Without a notification only the handle moves; the timeline is not told and the envelope
    // stays as it was.
    end.setValue (0.5, juce::dontSendNotification);
    ASSERT_EQ (end.getWidth(), 400);

    struct Case
    {
        // An x for the horizontal handle, but a y in the vertical cases further down.
        int x;
        bool hits;
    };
    // Value 0.5 of 400 pixels is x 200, and the band reaches one handle size to either side: 180
    // is the first hit, 219 the last.
    for (const auto& c :
         {Case{179, false}, Case{180, true}, Case{200, true}, Case{219, true}, Case{220, false}})
        EXPECT_EQ (end.hitTest (c.x, 5), c.hits) << c.x;
    EXPECT_FALSE (end.hitTest (200, end.getHeight())) << "below the slider";

    AdsrSlider level (AdsrSlider::vertical, nullptr);
    level.setRange (0.0, 1.0);
    level.setSize (30, 100);
    level.setHandleSize (10);
    level.setValue (1.0);
    // Value 1 centres the band on y 0, so only its lower half, y 0 to 9, lies on the slider.
    for (const auto& c : {Case{0, true}, Case{9, true}, Case{10, false}})
        EXPECT_EQ (level.hitTest (5, c.x), c.hits) << "value 1 at the top edge, y " << c.x;
    // Value 0 centres it on y 100, the bottom edge, which leaves the upper half from y 90: 95
    // hits, 89 misses.
    level.setValue (0.0);
    EXPECT_TRUE (level.hitTest (5, 95));
    EXPECT_FALSE (level.hitTest (5, 89));
    EXPECT_FALSE (level.hitTest (30, 95)) << "beside the slider";
}

TEST (AdsrSlider, APressSelectsItsPropertyEvenWithoutAChangeAndADragEditsTheEnvelope)
{
    SliderRig s;
    struct Case
    {
        int handle;
        int property;
    };
    for (const auto& c : {Case{PadTimeline::startHandle, 0}, Case{PadTimeline::endHandle, 1},
                          Case{PadTimeline::attackHandle, 2}, Case{PadTimeline::decayHandle, 3},
                          Case{PadTimeline::levelHandle, 4}, Case{PadTimeline::releaseHandle, 5}})
    {
        SCOPED_TRACE (c.handle);
        auto& handle = s.rig.timeline->getHandle (c.handle);
        s.rig.owner.selections.clear();
        // The press lands exactly where the current value is, so it selects without moving
        // anything. On a vertical handle y grows downwards while the value grows upwards, hence 1
        // - v.
        const auto v = (float)handle.getValue();
        const auto at = handle.isHorizontal()
                            ? juce::Point<float> (v * (float)handle.getWidth(), 2.0f)
                            : juce::Point<float> (2.0f, (1.0f - v) * (float)handle.getHeight());
        handle.mouseDown (sliderMouse (handle, at, at, false));
        handle.mouseUp (sliderMouse (handle, at, at, false));
        ASSERT_FALSE (s.rig.owner.selections.empty());
        EXPECT_EQ (s.rig.owner.selections.front(), c.property);
        EXPECT_EQ (s.rig.timeline->getSelectedProperty(), c.property) << "the focused pad marks it back";
        EXPECT_TRUE (s.rig.owner.envelopes.empty()) << "no change";
    }

    // Drag the decay end from 0.5 to 0.25 of the width.
    auto& decay = s.rig.timeline->getHandle (PadTimeline::decayHandle);
    s.rig.owner.envelopes.clear();
    // The default envelope has start and attack at 0, so the handle's position is the decay length
    // itself: x 100 of 400 gives 0.25.
    const juce::Point<float> from (200.0f, 5.0f), to (100.0f, 5.0f);
    decay.mouseDown (sliderMouse (decay, from, from, false));
    decay.mouseDrag (sliderMouse (decay, to, from, true));
    decay.mouseUp (sliderMouse (decay, to, from, true));
    ASSERT_FALSE (s.rig.owner.envelopes.empty());
    EXPECT_NEAR (s.rig.owner.envelopes.back().decay, 0.25f, 0.02f)
        << "the decay length (the toolkit insets its track)";
}

TEST (AdsrSlider, ASliderThatIsNoneOfTheHandlesIsAPlainSliderAndNothingIsPainted)
{
    SliderRig s;
    // It knows the timeline and has it as a listener, yet is not one of its handles. It must still
    // move, to 200 of 400 = 0.5, while the owner hears nothing.
    AdsrSlider stranger (AdsrSlider::horizontal, s.rig.timeline.get());
    stranger.setRange (0.0, 1.0);
    stranger.setSize (400, 20);
    stranger.addListener (s.rig.timeline.get());
    const juce::Point<float> from (0.0f, 5.0f), to (200.0f, 5.0f);
    stranger.mouseDown (sliderMouse (stranger, from, from, false));
    stranger.mouseDrag (sliderMouse (stranger, to, from, true));
    EXPECT_NEAR (stranger.getValue(), 0.5, 0.01);
    EXPECT_TRUE (s.rig.owner.selections.empty());
    EXPECT_TRUE (s.rig.owner.envelopes.empty());
    EXPECT_EQ (stranger.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::LeftRightResizeCursor));
    EXPECT_EQ (s.rig.timeline->getHandle (PadTimeline::levelHandle).getMouseCursor(),
               juce::MouseCursor (juce::MouseCursor::UpDownResizeCursor));
    EXPECT_EQ (stranger.getTextBoxPosition(), juce::Slider::NoTextBox);

    for (const auto style : {AdsrSlider::horizontal, AdsrSlider::vertical})
    {
        AdsrSlider slider (style, nullptr);
        slider.setSize (60, 60);
        // Half the maximum keeps the thumb away from the edges, where a painted one would show in
        // the snapshot.
        slider.setValue (slider.getMaximum() * 0.5);
        // The snapshot starts out transparent, so alpha 0 at the sampled pixels means that nothing
        // was drawn there.
        const auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
        for (int x = 0; x < 60; x += 2)
            for (int y = 0; y < 60; y += 2)
                ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    }
}

} // namespace adsr_slider_test
