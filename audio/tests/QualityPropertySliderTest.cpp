/*
 * Checks a slider that mirrors a wrapped settings slider and turns its value into text. A change
 * on either side must reach the other once, without coming back as a second notification. The text
 * depends on the format held by the shared recorder thread, so the second test sets formats there
 * and deletes the thread at the end.
 */
#include "audio/QualityPropertySlider.h"

#include "audio/RecorderThread.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{

struct CountingListener : public juce::Slider::Listener
{
    int changes = 0;
    void sliderValueChanged (juce::Slider*) override { ++changes; }
};

TEST (QualityPropertySlider, MirrorsTheSettingsSliderBothWaysWithoutEcho)
{
    auto* settings = new juce::Slider();
    settings->setRange (1.0, 8.0, 1.0);
    settings->setValue (3.0, juce::dontSendNotification);
    brio::QualityPropertySlider slider (settings);
    EXPECT_EQ (slider.getName(), "QualityPropertySlider");
    EXPECT_EQ (slider.getMaximum(), 8.0);
    EXPECT_EQ (slider.getValue(), 3.0);

    CountingListener settingsChanges, ownChanges;
    settings->addListener (&settingsChanges);
    slider.addListener (&ownChanges);

    slider.setValue (5.0, juce::sendNotificationSync);
    // Messages are drained before counting, so an echo sent asynchronously would show up in the
    // counts.
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (settings->getValue(), 5.0);
    EXPECT_EQ (settingsChanges.changes, 1);
    EXPECT_EQ (ownChanges.changes, 1);

    settings->setValue (2.0, juce::sendNotificationSync);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (slider.getValue(), 2.0);
    // The mirrored value arrives silently: the slider shows 2 but its own listener is still at one
    // change.
    EXPECT_EQ (ownChanges.changes, 1);
    EXPECT_EQ (settingsChanges.changes, 2);

    settings->removeListener (&settingsChanges);
    slider.removeListener (&ownChanges);
}

TEST (QualityPropertySlider, ShowsOptionNamesOrPlainNumbers)
{
    auto* thread = torvane_engine::getRecorderThread();
    // A component that is not a slider leaves nothing to mirror, yet the value can still be set
    // and read.
    brio::QualityPropertySlider slider (new juce::Label());
    EXPECT_EQ (slider.getWrapped(), nullptr);
    slider.setValue (4.0);
    EXPECT_EQ (slider.getValue(), 4.0);

    thread->setFormat (new juce::WavAudioFormat());
    // The value is cut, not rounded: 2.7 becomes 2. WAV has no named quality options, so the
    // number itself is shown.
    EXPECT_EQ (slider.getTextFromValue (2.7), "2");
    thread->setFormat (new juce::OggVorbisAudioFormat());
    EXPECT_EQ (slider.getTextFromValue (2.7), "80 kbps");
    torvane_engine::deleteRecorderThread();
}

} // namespace
