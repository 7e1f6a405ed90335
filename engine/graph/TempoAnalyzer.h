#pragma once

#include "engine/graph/BandEnergyAnalyzer.h"
#include "engine/graph/OnsetDetector.h"
#include "engine/graph/TempoResult.h"

#include <memory>
#include <vector>

namespace torvane_engine
{

/** Turns a few seconds of audio into a tempo: fed whole chunks of interleaved samples, it reduces them to
   mono (and to 48 kHz from 96 or 192 kHz), finds onsets with a fine and a coarse detector, and at evaluation
   searches the pair of onset-distance histograms for the best tempo, folded into 50–100 and 100–200 BPM. Used
   by one thread (the live detector's analysis thread); set up and fed there, never on the audio thread. */
class TempoAnalyzer
{
public:
    /** An analyser for `capacity` interleaved input values at `sampleRate`, fed chunks of `chunkLength`
       values; `stereo` is 1 for interleaved stereo. Invalid (owning nothing) unless the decimated chunk is a
       multiple of 2048 values, the capacity holds 10 s and the rate is at least 22,050 Hz. Allocates. */
    TempoAnalyzer (int capacity, int sampleRate, int chunkLength, int stereo);

    /** True when the set-up succeeded. */
    bool isValid() const noexcept { return valid; }

    /** Analyses one chunk in place (it is overwritten by its mono form); a chunk that would not fit whole in
       the capacity is ignored. Answers whether it was taken. */
    bool feed (float* chunk);

    /** Finishes the analysis into the two records (50–100 and 100–200 BPM). Once, after the last feed. */
    void evaluate (TempoResult (&results)[2]);

    /** x folded by octaves into [lo, hi); 0 for x ≤ 0. */
    static double fold (double x, double lo, double hi) noexcept;

    int getCapacity() const noexcept { return capacity; }                  ///< mono samples accepted
    int getChunkValues() const noexcept { return chunkValues; }            ///< mono samples per feed
    int getAnalysisRate() const noexcept { return analysisRate; }          ///< the rate after decimation
    double getFramesPerSecond() const noexcept { return framesPerSecond; } ///< onset frames per second

    /** The coarse search's tempo over the two histograms (60 without a score). */
    double coarseTempo() const;

    /** The coarse search's score of one tempo, with the number of beat multiples it summed (0 and 0
        when none fits the histograms). */
    double coarseScore (double bpm, int& counted) const;

    /** The refinement's score of one tempo, with the first and last beat multiple it counted (those in
        the second half of the fine histogram; 0 and 0 when none). */
    double refinementScore (double bpm, int& first, int& last) const;

    /** The refined tempo around `coarse`, or `coarse` when the refinement is not clear enough. */
    double refinedTempo (double coarse, bool& accepted) const;

    /** Beat strengths from the bass band, normalised and compressed above 0.5, and the downbeat. */
    void placeStrengthsAndDownbeat (TempoResult& result) const;

    /** Places the record's first beat and accent ratio by folding onsets and band energies over eight, two
       and one beats (the record's tempo). Allocates its temporaries. */
    void phaseSearch (TempoResult& result) const;

    /** The search window of the phase search in onset frames: 18 at 44,100 Hz. */
    double phaseWindow() const noexcept { return analysisRate * 18.0 / 44100.0; }

    /** A normalised beat strength above 0.5 compressed: √(s − 0.5) × 0.7 + 0.5. */
    static float compressStrength (float s) noexcept;

    /** The band energies collected while feeding. */
    const BandEnergyAnalyzer& getBands() const noexcept { return *bands; }

private:
    void fill (TempoResult& result, double tempo, bool refined, double lo, double hi) const;

    int capacity = 0;
    int analysisRate = 0;
    int chunkValues = 0;
    double framesPerSecond = 0.0;
    double secondsPerFrame = 0.0;
    bool valid = false;
    int decimation = 1;
    int position = 0;
    int onsetCapacity = 0;
    std::vector<float> halfRateBuffer;
    std::unique_ptr<BandEnergyAnalyzer> bands;
    std::unique_ptr<OnsetDetector> onsetFine;
    std::unique_ptr<OnsetDetector> onsetCoarse;
};

} // namespace torvane_engine
