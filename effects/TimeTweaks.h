#pragma once

#include "effects/MultiTweak.h"
#include "effects/ParametersWrapper.h"
#include "effects/Tweakable.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace fx
{

class Fx;

/** The tempo tweaks of an effect: four per tempo-capable parameter (SyncOnBeat, DiscardOddBeats,
    BeatDivisions, SyncOnBeatContinuous), numbered after all the wrapper's parameters, and the
    computation of each parameter's time as beat × multiplier × division, clamped into the parameter's
    range. Tweaks and tempo are set on callers' threads (the mini-effect slot's tempo refresh runs on the
    audio thread); values are relaxed atomics. */
class TimeTweaks : public Tweakable
{
public:
    /** The fraction tables in beats: Full (15 entries) and Even (10 entries). */
    static const double kFullTable[15];
    static const double kEvenTable[10];

    /** The tweaks of `parameters`' tempo-capable parameters (none for a null wrapper). Main thread. */
    TimeTweaks (Fx* owner, ParametersWrapper* parameters);

    int getNumTweaks() const override;
    const TweakInfo& getTweakInfo (int index) const override;
    const Tweak& getTweak (int index) const override;
    /** Sets one tempo tweak and applies what it changes; does not notify. Caller's thread. */
    void setTweak (int index, const Tweak& value) override;
    /** "On"/"Off", or for BeatDivisions the multiplier and division texts joined by " x ". Caller's
        thread. */
    juce::String getTweakText (int index, int valueIndex) const override;

    /** Applies every tempo-capable parameter's synchronised time; notifies the owner when one was
        applied. Caller's thread. */
    void applyBeatSync (bool continuous);

    /** Stores the beat duration (<= 0 means 500 ms) and, when it changed, re-applies the synchronised
        times. Caller's thread. */
    void setBeatDuration (bool continuous, double ms);

    /** The continuous or the quantised beat duration in ms. Any thread. */
    double getBeatDuration (bool continuous) const noexcept;

    /** Selects every parameter's multiplier from a length in beats and re-applies with the continuous
        duration. Caller's thread. */
    void setBeatLength (double beats);

    /** Parameter 0's multiplier in beats; -1 without parameters. Any thread. */
    double getBeatLength() const;

    /** The value applied to parameter `index` while it is not synchronised. Caller's thread. */
    void setFreeValue (int index, double value);

    /** The BeatDivisions tweak index that stands for parameter `index`, or -1. Any thread. */
    int redirectedIndex (int index) const noexcept;

    /** The entry of a table of N + 1 entries that normalised value v selects: round(float(v) × N), ties
        to even, limited to 0..N (not a number gives 0). Any thread. */
    static int entryIndex (double v, int n) noexcept;

private:
    struct Record
    {
        bool timeCapable = false;
        MultiTweak<1u> syncOnBeat{0.0};
        MultiTweak<1u> discardOddBeats{1.0};
        MultiTweak<1u> beatMultiplier{0.0};
        MultiTweak<1u> beatDivisions{0.0};
        MultiTweak<1u> syncOnBeatContinuous{1.0};
        MultiTweak<1u> freeValue{0.0};
    };

    Fx* owner;
    ParametersWrapper* parameters;
    std::vector<TweakInfo> infos;
    int32_t count = 0;
    std::vector<Record> records;
    std::vector<int32_t> blockOwner;
    std::atomic<double> quantisedBeatMs{500.0};
    std::atomic<double> continuousBeatMs{500.0};

    double synchronisedValue (const Record& record, int parameter, bool continuous) const;
    void applySynchronised (int parameter, bool continuous);
    void applyFree (int parameter);
    bool applyAll (bool continuous);
    void notifyOwner();
    const Record* recordFor (int index, int& slot, int& parameter) const noexcept;
    static double tableEntry (const Record& record, const MultiTweak<1u>& value) noexcept;
    static juce::String entryText (double beats);
};

} // namespace fx
