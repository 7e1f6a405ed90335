/*
 * Runs the tempo analyser on synthetic audio and checks both its final results and its
 * intermediate steps. Chunks of interleaved stereo go in through feed(), and evaluate() then fills
 * two records, the slower octave first and the faster second. clickTrack() makes the input,
 * analyseClicks() cuts it into chunks and evaluates, and liveTempo() reduces the two records to
 * one tempo. Other tests call the scoring, folding and strength steps directly.
 */
#include "engine/graph/TempoAnalyzer.h"

#include "dsp/tests/support/SelectedBackend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

constexpr int kLiveCapacity = 884736; // two buffers of the live detector at 44.1 kHz, interleaved values
// The tests also use this as a count of stereo frames, so each buffer passed to feed() has 2 *
// 221,184 = 442,368 values.
constexpr int kLiveChunk = 221184;

/** An interleaved stereo click track: a short decaying tone at every beat. */
std::vector<float> clickTrack (double bpm, int frames, int rate = 44100)
{
    std::vector<float> v (size_t (frames) * 2, 0.0f);
    // Beat length in frames, 22,050 at 120 BPM. It stays fractional, 27,852.6 at 95 BPM, and is
    // cut to a whole frame only when a click is placed, so rounding does not add up over the
    // track.
    const double beat = 60.0 / bpm * rate;
    for (double start = 0.0; start < frames; start += beat)
        for (int i = 0; i < 4410 && int (start) + i < frames; ++i)
        {
            const double t = double (i) / rate;
            const auto s = float (0.7 * std::exp (-t / 0.02) * std::sin (2.0 * M_PI * 1000.0 * t));
            // Assigns instead of adding, which suffices while clicks do not overlap: a click lasts
            // 4,410 frames and a beat at 180 BPM lasts 14,700.
            v[size_t (int (start) + i) * 2] = v[size_t (int (start) + i) * 2 + 1] = s;
        }
    return v;
}

/** Feeds the live detector's chunks (the analyser reads the first half of each) and evaluates. */
void analyseClicks (double bpm, int chunks, torvane_engine::TempoResult (&results)[2])
{
    torvane_engine::TempoAnalyzer analyzer (kLiveCapacity, 44100, kLiveChunk, 1);
    const auto track = clickTrack (bpm, chunks * kLiveChunk);
    for (int c = 0; c < chunks; ++c)
    {
        // The factor 2 turns frames into interleaved values. Each chunk is a copy, so the track
        // stays as it was whatever feed() does with its buffer.
        std::vector<float> chunk (track.begin() + c * 2 * kLiveChunk,
                                  track.begin() + (c + 1) * 2 * kLiveChunk);
        analyzer.feed (chunk.data());
    }
    analyzer.evaluate (results);
}

/** The live detector's pick of the two records. */
double liveTempo (double bpm, int chunks)
{
    torvane_engine::TempoResult results[2];
    analyseClicks (bpm, chunks, results);
    // Prefers the faster record if it lies from 85 up to but not including 170. At 95 BPM the
    // faster octave is 190, which is outside, so the slower record gives 95.
    return results[1].bpm >= 85.0 && results[1].bpm < 170.0 ? results[1].bpm : results[0].bpm;
}

} // namespace

TEST (TempoAnalyzer, TheLiveDetectorsSizesAreValidAt44100AndNotAt192000)
{
    torvane_engine::TempoAnalyzer live (kLiveCapacity, 44100, kLiveChunk, 1);
    EXPECT_TRUE (live.isValid());
    EXPECT_EQ (live.getCapacity(), 442368);
    EXPECT_EQ (live.getChunkValues(), 110592);
    // 44,100 / 128, so one fine frame covers 128 samples.
    EXPECT_DOUBLE_EQ (live.getFramesPerSecond(), 344.53125);

    EXPECT_FALSE (torvane_engine::TempoAnalyzer (2 * 1925120, 192000, 962560, 1).isValid());
    // The analysis rate can differ from the input rate: 88,200 is kept, while 96,000 is halved.
    EXPECT_EQ (torvane_engine::TempoAnalyzer (2 * 884736, 88200, 442368, 1).getAnalysisRate(), 88200);
    EXPECT_EQ (torvane_engine::TempoAnalyzer (2 * 966656, 96000, 483328, 1).getAnalysisRate(), 48000);
}

TEST (TempoAnalyzer, At120TheCoarseSearchSumsTwentyMultiplesAndTheRefinementElevenToTwenty)
{
    // 3,456 fine frames at 344.53125 frames a second; a beat at 120 BPM is 172.265625 frames.
    torvane_engine::TempoAnalyzer live (kLiveCapacity, 44100, kLiveChunk, 1);
    ASSERT_TRUE (live.isValid());
    int counted = 0;
    // 3,456 / 172.265625 is about 20.06, so twenty whole multiples of the beat fit.
    live.coarseScore (120.0, counted);
    EXPECT_EQ (counted, 20);

    int first = 0, last = 0;
    // Later multiples react more strongly to a wrong beat length: an error of 0.1 frame is 1.1
    // frames at the eleventh multiple and 2 at the twentieth.
    live.refinementScore (120.0, first, last);
    EXPECT_EQ (first, 11);
    EXPECT_EQ (last, 20);
}

TEST (TempoAnalyzer, FoldingKeepsATempoInItsOctave)
{
    using torvane_engine::TempoAnalyzer;
    // The tempo is doubled or halved until it lies in the given range, so 40 goes through 80 to
    // 160. A negative tempo could never get there by doubling and gives 0.
    EXPECT_EQ (TempoAnalyzer::fold (180.0, 100.0, 200.0), 180.0);
    EXPECT_EQ (TempoAnalyzer::fold (180.0, 50.0, 100.0), 90.0);
    EXPECT_EQ (TempoAnalyzer::fold (40.0, 100.0, 200.0), 160.0);
    EXPECT_EQ (TempoAnalyzer::fold (40.0, 50.0, 100.0), 80.0);
    EXPECT_EQ (TempoAnalyzer::fold (-3.0, 50.0, 100.0), 0.0);
}

TEST (TempoAnalyzer, SilenceReports60And120)
{
    torvane_engine::TempoAnalyzer analyzer (kLiveCapacity, 44100, kLiveChunk, 1);
    std::vector<float> silence (2 * kLiveChunk, 0.0f);
    for (int c = 0; c < 3; ++c)
    {
        auto chunk = silence;
        analyzer.feed (chunk.data());
    }
    torvane_engine::TempoResult results[2];
    analyzer.evaluate (results);
    EXPECT_EQ (results[0].bpm, 60.0);
    EXPECT_EQ (results[1].bpm, 120.0);
    // 120 BPM is two beats a second, and a started beat counts: 7.6 seconds would give 16.
    EXPECT_EQ (results[1].beatCount, int (std::ceil (results[1].duration * 2.0)));
}

TEST (TempoAnalyzer, AChunkThatWouldNotFitWholeIsIgnored)
{
    torvane_engine::TempoAnalyzer analyzer (kLiveCapacity, 44100, kLiveChunk, 1);
    std::vector<float> chunk (2 * kLiveChunk, 0.0f);
    int taken = 0;
    // Six chunks are offered. The fifth would need 552,960 samples in all, so feed() returns false
    // from there on.
    for (int c = 0; c < 6; ++c)
        taken += analyzer.feed (chunk.data()) ? 1 : 0;
    EXPECT_EQ (taken, 4); // 442,368 mono samples hold four chunks of 110,592
}

TEST (TempoAnalyzer, ClickTracksGiveTheirTempoFoldedIntoTheLiveRange)
{
    struct Case
    {
        // Played and reported differ when the played tempo is outside the live range: 180 comes
        // back as 90, and 75 as 150.
        double played, reported;
    };
    // Tolerance found: within 1 BPM.
    for (const auto& c : {Case{128.0, 128.0}, Case{95.0, 95.0}, Case{180.0, 90.0}, Case{75.0, 150.0}})
    {
        SCOPED_TRACE (c.played);
        EXPECT_NEAR (liveTempo (c.played, 3), c.reported, 1.0);
    }
}

TEST (TempoAnalyzer, TheBandTableAndTheStrengthCompression)
{
    torvane_engine::TempoAnalyzer analyzer (kLiveCapacity, 44100, kLiveChunk, 1);
    const auto& bands = analyzer.getBands();
    const int expected[4][2] = {{7, 15}, {185, 465}, {92, 279}, {3, 19}};
    // Bands are numbered from 1, the expected rows from 0. Bands may overlap, as the second and
    // third do between bins 185 and 279.
    for (int b = 1; b <= 4; ++b)
    {
        EXPECT_EQ (bands.getLowerBin (b), expected[b - 1][0]) << b;
        EXPECT_EQ (bands.getUpperBin (b), expected[b - 1][1]) << b;
    }

    EXPECT_EQ (torvane_engine::TempoAnalyzer::compressStrength (0.5f), 0.5f);
    EXPECT_FLOAT_EQ (torvane_engine::TempoAnalyzer::compressStrength (0.75f), 0.85f);

    // This record is filled by hand, so beats is resized to agree with beatCount. A single beat
    // has to be its own downbeat.
    torvane_engine::TempoResult one;
    one.bpm = 120.0;
    one.beatCount = 1;
    one.beats.resize (1);
    analyzer.placeStrengthsAndDownbeat (one);
    EXPECT_EQ (one.downbeat, 0);
}

TEST (TempoAnalyzer, ThePhaseSearchPutsTheFirstBeatOnTheClicks)
{
    EXPECT_DOUBLE_EQ (torvane_engine::TempoAnalyzer (kLiveCapacity, 44100, kLiveChunk, 1).phaseWindow(),
                      18.0);
    // The window grows with the sample rate: 18 * 48,000 / 44,100 is about 19.59.
    EXPECT_NEAR (torvane_engine::TempoAnalyzer (2 * 483328, 48000, 241664, 1).phaseWindow(), 19.6, 0.01);

    torvane_engine::TempoResult results[2];
    analyseClicks (120.0, 3, results);
    ASSERT_TRUE (results[1].hasPhase);
    // Clicks start at 0 on every half second: the first beat sits on one of them (within 30 ms).
    const double beat = 60.0 / results[1].bpm;
    // Adding 0.03 before the remainder turns "30 ms either side of a click" into the single range
    // 0 to 0.06. A first beat at 0.49 with a beat of 0.5 gives 0.02 and passes, where 0.49 itself
    // would look far off.
    const double offset = std::fmod (results[1].firstBeat + 0.03, beat);
    EXPECT_LT (offset, 0.06) << results[1].firstBeat;
    EXPECT_TRUE (std::isfinite (results[1].evenOddRatio));
}
