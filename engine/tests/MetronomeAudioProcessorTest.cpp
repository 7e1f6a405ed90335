#include "engine/graph/MetronomeAudioProcessor.h"

#include "engine/graph/BeatClock.h"
#include "engine/graph/MetronomeClicks.h"
#include "foundation/tests/support/TestSupport.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <vector>

namespace metronome_test
{

using torvane_engine::MetronomeAudioProcessor;
using torvane_engine::MetronomeClicks;

/** A running clock and an enabled metronome, rendered as the session does: the clock moves, then the
    metronome adds into the block. Frames are gathered into one left-channel recording. */
struct MetronomeRig
{
    explicit MetronomeRig (double bpm, double rate = 44100.0, int blockSize = 256) : block (2, blockSize)
    {
        clock.setSampleRate (rate);
        clock.setTempo (false, bpm);
        clock.start (0.0);
        metronome.setClock (&clock);
        metronome.prepareToPlay (rate, blockSize);
        metronome.setEnabled (true, MetronomeAudioProcessor::kBeatType);
    }

    void render (int blocks)
    {
        for (int i = 0; i < blocks; ++i)
        {
            clock.advance (block);
            block.clear();
            metronome.processBlock (block, midi);
            for (int f = 0; f < block.getNumSamples(); ++f)
                heard.push_back (block.getSample (0, f));
        }
    }

    /** What the clicks should have added: a click at each beat's frame that finds no click playing. The
        clock's position is kept in milliseconds, so a beat may land one frame to either side. */
    std::vector<float> expected (double beatFrames, int accentEvery) const
    {
        std::vector<float> out (heard.size(), 0.0f);
        long busyUntil = 0;
        for (int beat = 0;; ++beat)
        {
            const long due = juce::roundToInt (beat * beatFrames);
            if (due + 1 >= (long)out.size())
                return out;
            const auto& click = metronome.getClick (beat % accentEvery == 0);
            const auto misfit = [&] (long at)
            {
                double sum = 0.0;
                for (int i = 0; i < 64 && at + i < (long)heard.size(); ++i)
                    sum +=
                        std::abs (heard[(size_t)(at + i)] - out[(size_t)(at + i)] - click.getSample (0, i));
                return sum;
            };
            long at = due;
            for (long shifted : {due - 1, due + 1})
                if (shifted >= 0 && misfit (shifted) < misfit (at))
                    at = shifted;
            if (at < busyUntil)
                continue;
            for (int i = 0; i < click.getNumSamples() && at + i < (long)out.size(); ++i)
                out[(size_t)(at + i)] += click.getSample (0, i);
            busyUntil = at + click.getNumSamples();
        }
    }

    torvane_engine::BeatClock clock;
    MetronomeAudioProcessor metronome;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
    std::vector<float> heard;
};

/** The first frame where two recordings differ by more than a rounding, or -1. */
long firstDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (std::abs (a[i] - b[i]) > 1.0e-6f)
            return (long)i;
    return a.size() == b.size() ? -1 : (long)std::min (a.size(), b.size());
}

} // namespace metronome_test

using namespace metronome_test;

TEST (MetronomeAudioProcessor, TheClicksAreTheProgramsOwnSixteenBitStereoFiles)
{
    for (int sound = 0; sound < MetronomeClicks::kNumSounds; ++sound)
        for (bool accent : {false, true})
        {
            SCOPED_TRACE (sound * 2 + (accent ? 1 : 0));
            const auto& wav = MetronomeClicks::getWav (sound, accent);
            juce::WavAudioFormat format;
            std::unique_ptr<juce::AudioFormatReader> reader (
                format.createReaderFor (new juce::MemoryInputStream (wav, false), true));
            ASSERT_NE (reader, nullptr);
            EXPECT_EQ (reader->sampleRate, 44100.0);
            EXPECT_EQ (reader->numChannels, 2u);
            EXPECT_EQ (reader->bitsPerSample, 16u);
            EXPECT_EQ (reader->lengthInSamples, MetronomeClicks::getFrameCount (sound, accent));
        }
    EXPECT_EQ (MetronomeClicks::getFrameCount (0, false), 4062);
    EXPECT_EQ (MetronomeClicks::getFrameCount (2, true), 7977);
}

TEST (MetronomeAudioProcessor, ClicksStartOnEveryBeatsFrameWithTheAccentOnItsGrid)
{
    const struct
    {
        const char* name;
        double bpm;
        int sound;
        int accentType;
        double beatFrames;
        int accentEvery;
    } cases[] = {
        {"120 BPM, bar accents", 120.0, 0, MetronomeAudioProcessor::accentTypeForClockBeats (0), 22050.0, 4},
        {"120 BPM, 16-beat accents", 120.0, 0, MetronomeAudioProcessor::accentTypeForClockBeats (1), 22050.0,
         16},
        {"90 BPM", 90.0, 0, 5, 29400.0, 4},
        {"240 BPM", 240.0, 3, 5, 11025.0, 4},
        {"a click's tail and the next beat in one block", 630.0, 0, 5, 4200.0, 4},
        {"a beat during a click gets none", 630.0, 2, 5, 4200.0, 4},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        MetronomeRig rig (c.bpm);
        rig.metronome.setSound (c.sound);
        rig.metronome.setAccentType (c.accentType);
        rig.render (40 * (int)c.beatFrames / 256);
        const auto expected = rig.expected (c.beatFrames, c.accentEvery);
        EXPECT_EQ (firstDifference (rig.heard, expected), -1);
    }
}

TEST (MetronomeAudioProcessor, AtAnotherRateTheClicksAreResampledWithATail)
{
    MetronomeRig rig (120.0, 48000.0);
    EXPECT_EQ (rig.metronome.getClick (false).getNumSamples(), 4421 + 32);
    EXPECT_EQ (rig.metronome.getClick (true).getNumSamples(),
               juce::roundToInt (3921 * 48000.0 / 44100.0) + 32);
    EXPECT_GT (rig.metronome.getClick (false).getMagnitude (0, 0, 4421), 0.3f);
    rig.render (8 * 24000 / 256);
    EXPECT_EQ (firstDifference (rig.heard, rig.expected (24000.0, 16)), -1);
}

TEST (MetronomeAudioProcessor, AStoppedClockLetsTheClickFinishAndAnInvalidTempoClicksNever)
{
    MetronomeRig rig (120.0);
    rig.render (2);
    rig.clock.stop();
    rig.render (200);
    const auto& click = rig.metronome.getClick (true);
    std::vector<float> expected (rig.heard.size(), 0.0f);
    for (int i = 0; i < click.getNumSamples(); ++i)
        expected[(size_t)i] = click.getSample (0, i);
    EXPECT_EQ (firstDifference (rig.heard, expected), -1);

    // A tempo of 0 or one of 1,000 BPM and more gives no beat: silence, and every block returns.
    for (double bpm : {0.0, 1000.0, 5000.0})
    {
        SCOPED_TRACE (bpm);
        MetronomeRig still (bpm);
        still.render (100);
        EXPECT_EQ (firstDifference (still.heard, std::vector<float> (still.heard.size(), 0.0f)), -1);
    }

    // Disabled, or released: silence.
    MetronomeRig quiet (120.0);
    quiet.metronome.setEnabled (false, MetronomeAudioProcessor::kBeatType);
    quiet.render (100);
    quiet.metronome.setEnabled (true, MetronomeAudioProcessor::kBeatType);
    quiet.metronome.releaseResources();
    quiet.render (200);
    EXPECT_EQ (firstDifference (quiet.heard, std::vector<float> (quiet.heard.size(), 0.0f)), -1);
}

TEST (MetronomeAudioProcessor, APrepareOrReleaseEndsTheClickInProgress)
{
    // Re-prepared at a lower rate mid-click, the clicks are shorter than what was left to play.
    MetronomeRig rig (120.0, 96000.0);
    rig.render (2);
    rig.metronome.prepareToPlay (22050.0, 256);
    rig.clock.setSampleRate (22050.0);
    rig.heard.clear();
    rig.render (20); // up to 0.23 s: the next beat is at 0.5 s
    EXPECT_EQ (firstDifference (rig.heard, std::vector<float> (rig.heard.size(), 0.0f)), -1);

    // Released mid-click and prepared again: silence until the next beat.
    MetronomeRig released (120.0);
    released.render (2);
    released.metronome.releaseResources();
    released.metronome.prepareToPlay (44100.0, 256);
    released.heard.clear();
    released.render (10);
    EXPECT_EQ (firstDifference (released.heard, std::vector<float> (released.heard.size(), 0.0f)), -1);
}

TEST (MetronomeAudioProcessor, ANewSoundTakesEffectAtTheNextClickAndTheLastOfTwoChangesIsKept)
{
    MetronomeRig rig (120.0);
    rig.render (10); // the first click (sound 0) plays
    rig.metronome.setSound (1);
    rig.metronome.setSound (2); // before the audio thread took sound 1
    EXPECT_EQ (rig.metronome.getSound(), 2);

    const auto clickLength = [&] (size_t from)
    {
        size_t last = from;
        for (size_t i = from; i < from + 12000 && i < rig.heard.size(); ++i)
            if (rig.heard[i] != 0.0f)
                last = i;
        return (int)(last - from + 1);
    };
    rig.render (100); // beat 1 at 22,050: the set loaded first
    EXPECT_NEAR (clickLength (22050), MetronomeClicks::getFrameCount (1, false), 2);

    // The wanted sound is loaded on the message thread once the set was taken, and plays at beat 2.
    EXPECT_EQ (rig.metronome.getClick (false).getNumSamples(), 2744);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return rig.metronome.isSoundChangePending(); }));
    rig.render (100);
    EXPECT_NEAR (clickLength (44100), MetronomeClicks::getFrameCount (2, false), 2);
    EXPECT_EQ (rig.metronome.getClick (false).getNumSamples(), 7938);

    // Outside 0..3: sound 0.
    rig.metronome.setSound (9);
    EXPECT_EQ (rig.metronome.getSound(), 0);
}

TEST (MetronomeAudioProcessor, TheBlockAllocatesNothing)
{
    MetronomeRig rig (120.0, 48000.0);
    rig.heard.reserve (600 * 256);
    testing_support::ScopedRealtimeCheck check;
    rig.render (600);
    EXPECT_EQ (check.getAllocationCount(), 0);
}
