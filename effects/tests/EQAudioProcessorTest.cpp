/*
 * Runs the complete EQ on sine blocks and judges it by the level that comes out. Knob, kill and
 * preset calls only take effect in the audio at a following processBlock, so the tests set a
 * control, process, then measure. Levels at the start and end of a block tell a fade from an
 * immediate drop. The last test follows the at-rest state, which depends on pending changes as
 * well as on the ringing tail.
 */
#include "effects/EQAudioProcessor.h"

#include "dsp/tests/support/SelectedBackend.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{

// At 44.1 kHz this is about 11.6 ms, the length over which the fades below are expected to happen.
constexpr int kBlock = 512;

// Every call starts at phase 0, so blocks made one by one do not join smoothly unless the block
// holds whole periods. At 1200 Hz a block of 512 holds about 13.93. The amplitude of 0.25 leaves
// room for a 12 dB boost, a factor of about four.
juce::AudioBuffer<float> sine (double hz, double rate, int n, int channels = 2, double amplitude = 0.25)
{
    juce::AudioBuffer<float> b (channels, n);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < n; ++i)
            b.setSample (c, i, float (amplitude * std::sin (2.0 * M_PI * hz * i / rate)));
    return b;
}

/** The EQ's gain at `hz` in dB, from a second of sine after a second of settling. */
double eqGainDb (brio::EQAudioProcessor& eq, double hz, double rate)
{
    // The rate doubles as the number of samples in one second. The signal lasts two seconds and
    // only the second one is measured, after the filters have settled.
    const int n = int (rate);
    auto signal = sine (hz, rate, 2 * n);
    juce::MidiBuffer midi;
    for (int start = 0; start < 2 * n; start += kBlock)
    {
        // The piece refers to the signal's own memory, so the processed samples overwrite the
        // input and can be summed afterwards. The last piece is shorter: 88200 samples make 172
        // blocks of 512 and one of 136.
        float* channels[2] = {signal.getWritePointer (0, start), signal.getWritePointer (1, start)};
        juce::AudioBuffer<float> piece (channels, 2, std::min (kBlock, 2 * n - start));
        eq.processBlock (piece, midi);
    }
    double sum = 0.0;
    for (int i = n; i < 2 * n; ++i)
        sum += double (signal.getSample (0, i)) * signal.getSample (0, i);
    // A sine of amplitude 0.25 has a mean square of 0.25² / 2, so dividing by it turns the
    // measured power into a gain, where 0 dB means unchanged.
    return 10.0 * std::log10 (sum / n / (0.25 * 0.25 / 2.0));
}

double rms (const float* x, int n)
{
    double s = 0.0;
    for (int i = 0; i < n; ++i)
        s += double (x[i]) * x[i];
    return std::sqrt (s / n);
}

// JUCE delivers change messages asynchronously, so a test has to let the message queue run before
// it reads the count.
struct ChangeCounter : juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

} // namespace

TEST (EQAudioProcessor, AFreshEQPassesAudio)
{
    brio::EQAudioProcessor eq (2);
    eq.prepareToPlay (44100.0, kBlock);
    auto in = sine (997.0, 44100.0, kBlock);
    auto out = in;
    juce::MidiBuffer midi;
    {
        testing_support::ScopedRealtimeCheck check;
        eq.processBlock (out, midi);
    }
    for (int i = 0; i < kBlock; ++i)
        ASSERT_NEAR (out.getSample (0, i), in.getSample (0, i), 1e-6f) << i;
}

TEST (EQAudioProcessor, TheSameKnobValueSendsNoChangeMessage)
{
    brio::EQAudioProcessor eq (2);
    ChangeCounter counter;
    eq.addChangeListener (&counter);
    // The knob already stands at 0.5, so this call changes nothing. The queue is drained before
    // the check, since a message sent by mistake would otherwise arrive after it.
    eq.setLowNormalised (0.5f);
    testing_support::drainMessages (std::chrono::milliseconds (20));
    EXPECT_EQ (counter.count, 0);
    eq.setLowNormalised (0.75f);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return counter.count == 1; }));
    // The counter is destroyed before the EQ, so it has to leave the listener list first.
    eq.removeChangeListener (&counter);
}

TEST (EQAudioProcessor, TheClassicMidPeaksAt12dBAt2kHzAtEveryRate)
{
    for (double rate : {44100.0, 96000.0})
    {
        SCOPED_TRACE (rate);
        brio::EQAudioProcessor eq (2);
        eq.prepareToPlay (rate, kBlock);
        eq.setMidNormalised (1.0f);
        // The classic preset squares its gain, so a value of 2 becomes 4, which is 12.04 dB. The
        // probe about 9 % higher, at 2175 Hz, has to be lower already. Repeating this at 96 kHz
        // shows that the band is designed for the prepared rate.
        EXPECT_NEAR (eqGainDb (eq, 2000.0, rate), 12.0, 0.2);
        EXPECT_LT (eqGainDb (eq, 2000.0 * 1.0877, rate), 11.9); // the peak sits where it should
    }
}

TEST (EQAudioProcessor, IsolatorKillsFadeOutWithinOneBlockAndBackInFromSilence)
{
    brio::EQAudioProcessor eq (2);
    eq.setPreset (3);
    eq.prepareToPlay (44100.0, kBlock);
    juce::MidiBuffer midi;

    auto run = [&] (int blocks)
    {
        std::vector<juce::AudioBuffer<float>> out;
        for (int i = 0; i < blocks; ++i)
        {
            out.push_back (sine (1200.0, 44100.0, kBlock));
            eq.processBlock (out.back(), midi);
        }
        return out;
    };

    // Forty blocks, about 0.46 s, let the filters settle, so that what follows is the fade and not
    // the start-up.
    run (40);
    eq.setMidKill (true);
    auto fading = run (3);
    const float* f = fading[0].getReadPointer (0);
    EXPECT_GT (rms (f, 64), 4.0 * rms (f + kBlock - 64, 64)); // falls over the block
    // By the third block the band must be nearly gone. The input's RMS is 0.25 / √2, about 0.177,
    // so 0.02 is roughly 19 dB below it.
    EXPECT_LT (rms (fading[2].getReadPointer (0), kBlock), 0.02);

    eq.setMidKill (false);
    auto rising = run (1);
    const float* r = rising[0].getReadPointer (0);
    EXPECT_LT (rms (r, 64), 0.25 * rms (r + kBlock - 64, 64)); // rises from silence
}

TEST (EQAudioProcessor, TheKillBankDropsAFlooredBandAtOnceAndFadesASwitchedKill)
{
    brio::EQAudioProcessor eq (2);
    eq.setPreset (2); // "DJM EQ + ISO KILLS"
    eq.prepareToPlay (44100.0, kBlock);
    juce::MidiBuffer midi;

    auto block = [&]
    {
        auto b = sine (1200.0, 44100.0, kBlock);
        eq.processBlock (b, midi);
        return b;
    };

    for (int i = 0; i < 40; ++i)
        block();
    eq.setMid (0.0501f); // the floor: killed without a switch, so no fade
    const auto dropped = block();
    const float* d = dropped.getReadPointer (0);
    // Even the first 64 samples are far below the input's 0.177, which a fade over the block would
    // not allow.
    EXPECT_LT (rms (d, 64), 0.05);

    // The band has to be open and settled again, or the switched kill would start from silence and
    // show no fade.
    eq.setMid (1.0f);
    for (int i = 0; i < 40; ++i)
        block();
    eq.setMidKill (true);
    const auto fading = block();
    const float* f = fading.getReadPointer (0);
    EXPECT_GT (rms (f, 64), 4.0 * rms (f + kBlock - 64, 64));
}

TEST (EQAudioProcessor, AParallelBandGainChangeRampsOverOneBlock)
{
    brio::EQAudioProcessor eq (2);
    eq.setPreset (3);
    eq.prepareToPlay (44100.0, kBlock);
    auto& equalizer = eq.getEqualizer();
    juce::MidiBuffer midi;
    juce::AudioBuffer<float> block (2, kBlock);
    block.clear();
    // The first block takes up the preset. The silent input is enough, because only the gains are
    // read here.
    eq.processBlock (block, midi);
    EXPECT_EQ (equalizer.getBandGain (1), 1.0f);

    eq.setMid (0.5f);
    // The new gain is reached by the end of this one block, so it reads exactly 0.5 afterwards.
    eq.processBlock (block, midi);
    EXPECT_EQ (equalizer.getBandGain (1), 0.5f);

    // Writes to bands that do not exist are ignored. Reading one gives 0, and band 0 still has its
    // gain of 1.
    equalizer.setBandGain (6, 9.0f);
    equalizer.setBandGain (-1, 9.0f);
    EXPECT_EQ (equalizer.getBandGain (6), 0.0f);
    EXPECT_EQ (equalizer.getBandGain (0), 1.0f);
}

TEST (EQAudioProcessor, BadBlocksAreHandledSafely)
{
    brio::EQAudioProcessor eq (2);
    juce::MidiBuffer midi;

    auto unprepared = sine (500.0, 44100.0, 64);
    const auto copy = unprepared;
    eq.processBlock (unprepared, midi); // no band buffers yet: unchanged
    EXPECT_EQ (unprepared.getSample (0, 10), copy.getSample (0, 10));

    eq.setPreset (3);
    eq.prepareToPlay (44100.0, 128);
    // 1000 samples are seven pieces of 128 and one of 104, so the last piece is a short one.
    auto longer = sine (500.0, 44100.0, 1000);
    eq.processBlock (longer, midi); // in pieces of 128
    // One channel is given to an EQ built for two. The same buffer is processed twice, so its
    // final samples also carry the result of the extreme frequency setting.
    auto mono = sine (500.0, 44100.0, 128, 1);
    eq.processBlock (mono, midi);
    eq.setHighFrequencyNormalised (0.9f); // past Nyquist: the design limit holds it
    eq.processBlock (mono, midi);
    for (int i = 0; i < 128; ++i)
        ASSERT_TRUE (std::isfinite (mono.getSample (0, i)));
}

TEST (EQAudioProcessor, OnceItsTailHasRungOutSilenceLeavesItAtRestAndAChangeWakesItForOneBlock)
{
    struct Case
    {
        const char* name;
        int preset;
        std::function<void (brio::EQAudioProcessor&)> set;
    };
    // The cases cover the different structures: bands in series boosted and killed, the separate
    // kill filters, and the parallel isolator.
    const std::vector<Case> cases{
        {"a boosted classic low band", 0, [] (brio::EQAudioProcessor& eq) { eq.setLow (3.0f); }},
        {"a killed classic mid band", 0, [] (brio::EQAudioProcessor& eq) { eq.setMidKill (true); }},
        {"the kill bank", 2, [] (brio::EQAudioProcessor& eq) { eq.setHighKill (true); }},
        {"the isolator", 3, [] (brio::EQAudioProcessor& eq) { eq.setMid (0.5f); }},
    };
    juce::MidiBuffer midi;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        brio::EQAudioProcessor eq (2);
        eq.setPreset (c.preset);
        eq.prepareToPlay (44100.0, kBlock);
        c.set (eq);
        EXPECT_FALSE (eq.isSilentAtRest()); // the band waits for its design
        for (int b = 0; b < 4; ++b)
        {
            // Four tones from 90 to 360 Hz put energy into the filters, so there is a tail left to
            // ring out.
            auto tone = sine (90.0 * (b + 1), 44100.0, kBlock);
            eq.processBlock (tone, midi);
        }
        EXPECT_FALSE (eq.isSilentAtRest());

        juce::AudioBuffer<float> silence (2, kBlock);
        int tail = 0;
        // The limit of 2000 blocks, about 23 s of audio, ends the loop if the EQ never comes to
        // rest. The assertion after it then fails.
        for (; tail < 2000 && !eq.isSilentAtRest(); ++tail)
        {
            silence.clear();
            eq.processBlock (silence, midi);
        }
        EXPECT_GT (tail, 0) << "the tail rings before the rest";
        ASSERT_TRUE (eq.isSilentAtRest());
        // At rest the output must be exactly 0, not merely small, and processing more silence must
        // not wake the EQ.
        for (int b = 0; b < 3; ++b)
        {
            silence.clear();
            eq.processBlock (silence, midi);
            EXPECT_EQ (silence.getMagnitude (0, kBlock), 0.0f);
            EXPECT_TRUE (eq.isSilentAtRest());
        }

        // A pending change ends the rest even though no audio has arrived, because the new design
        // still has to be taken up by a block.
        eq.setLow (0.4f);
        EXPECT_FALSE (eq.isSilentAtRest());
        for (int b = 0; b < 2 && !eq.isSilentAtRest(); ++b)
        {
            silence.clear();
            eq.processBlock (silence, midi);
        }
        EXPECT_TRUE (eq.isSilentAtRest()) << "a change to silence is taken within two blocks";
    }
}
