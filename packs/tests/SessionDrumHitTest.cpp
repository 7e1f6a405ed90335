/*
 * Drives one session by hand through a drum pattern take: a hit before recording, a press and
 * release during it, then the finished pattern file read back from disk. The test calls
 * processBlock itself, so time passes for the clock and the take only while render runs. The clock
 * is started before the take is armed, and the take is stopped before its file is awaited.
 */
#include "engine/session/Session.h"

#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/FocusedPad.h"
#include "engine/pads/Sequencer.h"
#include "engine/session/BeatDeviceController.h"
#include "engine/pads/Pad.h"
#include "packs/tests/support/SessionTestRig.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

TEST (SessionDrumHit, ADrumHitWhileTheLoopFocusedPadRecordsAPatternLandsInItAsTheGridsPadIndex)
{
    session_test::SessionWorld world ({"Drumming"});
    auto& session = world.build();
    auto* processor = session.getAudioProcessor();
    // These parameters are tenths of the grid, so 1.0 opens all 10 columns and, below, all 10
    // rows.
    processor->setLocalParameter (torvane_engine::SessionAudioProcessor::activeColumnsParam, false, 1.0f);
    processor->setLocalParameter (torvane_engine::SessionAudioProcessor::activePadsPerColumnParam, false,
                                  1.0f);
    processor->prepareToPlay (44100.0, 256);
    juce::AudioBuffer<float> block (4, 256);
    juce::MidiBuffer midi;
    const auto render = [&] (int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            block.clear();
            processor->processBlock (block, midi);
        }
    };

    auto* focused = session.getFocusedPad (0);
    ASSERT_NE (focused, nullptr);
    auto* pad = focused->getTarget();
    ASSERT_NE (pad, nullptr);
    ASSERT_NE (pad->getSequencer(), nullptr);

    processor->setLocalParameter (torvane_engine::SessionAudioProcessor::bypassClockParam, false, 0.0f);
    session.getBeatDeviceController()->setRunning (true);
    render (2);

    // Not recording: a hit goes nowhere (the pattern below holds none of pad 34).
    EXPECT_FALSE (focused->isRecording());
    session.recordDrumHit (13, 4, true);

    pad->setRecordDrumPadsControl (true); // a pattern (mode 0)
    ASSERT_EQ (session.getDrumPadRecordingMode(), 0);
    ASSERT_TRUE (focused->isRecording());
    render (4);

    // Drum column 1 (grid column 11 of a 10-column grid), row 2: pad index 1 x 10 + 2.
    session.recordDrumHit (11, 2, true);
    render (4);
    session.recordDrumHit (11, 2, false);
    render (4);
    pad->setRecordDrumPadsControl (false);

    juce::String path;
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            // Each poll renders a block first, because the take's end is reached in a block and
            // its file turns up some time later.
            render (1);
            path = pad->getTrackFilePath();
            return path.endsWith (".mid") && pad->getSequencer()->hasSequence();
        },
        std::chrono::milliseconds (10000)));
    const auto sequence = torvane_engine::Sequencer::readMidiFile (juce::File (path));
    ASSERT_NE (sequence, nullptr);
    std::vector<int> pads, kinds;
    for (const auto& event : sequence->events)
    {
        pads.push_back (event.pad);
        kinds.push_back (event.kind);
    }
    // The press and the release both carry pad 12. The hit sent before the take would have been
    // (13 - 10) x 10 + 4 = 34, so its absence shows it was dropped.
    EXPECT_EQ (pads, std::vector<int> ({12, 12}));
    EXPECT_EQ (kinds, std::vector<int> ({0, 1}));
    processor->releaseResources();
}
