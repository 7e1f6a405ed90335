#pragma once

#include <vector>

namespace torvane_engine
{

/** One beat of a result's grid: its time in seconds from the analyser's start and its strength. */
struct BeatMark
{
    double time = 0.0;
    float strength = 0.0f;
};

/** A tempo folded into one octave range, with the beat grid laid from it. Copied by value. */
struct TempoResult
{
    bool hasPhase = false;       ///< the grid was placed by the phase search
    double duration = 0.0;       ///< seconds analysed
    double minBpm = 0.0;         ///< the folding range's lower end
    double maxBpm = 0.0;         ///< the folding range's upper end (excluded)
    double bpm = 0.0;            ///< the tempo in [minBpm, maxBpm)
    double firstBeat = 0.0;      ///< seconds to the first beat
    int downbeat = 0;            ///< which of the first four beats starts a bar
    int beatCount = 0;           ///< ceil(duration × bpm / 60)
    std::vector<BeatMark> beats; ///< beatCount beats
    double evenOddRatio = 0.0;   ///< accent ratio of the phase search
};

} // namespace torvane_engine
