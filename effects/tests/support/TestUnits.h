#pragma once

// Small units and effects shared by the effect model's tests (header only).

#include "effects/BusUnit.h"
#include "effects/UnitFx.h"

#include <atomic>
#include <vector>

namespace fx_test
{

/** A unit that scales its channels by a gain and remembers the last block it saw. */
class GainTestUnit final : public audio::BusUnit
{
public:
    explicit GainTestUnit (int channels = 2) : BusUnit (channels) {}

    void prepare (const audio::ProcessSetup& setup) override
    {
        prepared = setup;
        lastSeen.assign (static_cast<size_t> (setup.blockSize), 0.0f);
    }

    int process (juce::AudioBuffer<float>& block) override
    {
        ++blocksSeen;
        const int frames = block.getNumSamples();
        lastFrames = frames;
        lastChannels = block.getNumChannels();
        lastData = block.getReadPointer (0);
        for (int i = 0; i < juce::jmin (frames, static_cast<int> (lastSeen.size())); ++i)
            lastSeen[static_cast<size_t> (i)] = block.getSample (0, i);
        const float g = gain.load (std::memory_order_relaxed);
        for (int c = 0; c < juce::jmin (numChannels, block.getNumChannels()); ++c)
            juce::FloatVectorOperations::multiply (block.getWritePointer (c), g, frames);
        return 0;
    }

    void release() override { lastSeen.clear(); }

    std::atomic<float> gain{0.5f};
    audio::ProcessSetup prepared;
    std::vector<float> lastSeen;
    int blocksSeen = 0;
    int lastFrames = 0;
    int lastChannels = 0;
    const float* lastData = nullptr;
};

/** A unit effect over a GainTestUnit with two tweaks: "Gain" (numeric, the unit's gain) and "Enabled"
    (boolean, stored only). */
class GainTestFx final : public fx::UnitFx
{
public:
    GainTestFx() : UnitFx ("GainTest", new GainTestUnit(), nullptr)
    {
        allocateTweaks (2);
        unit = static_cast<GainTestUnit*> (getUnit());
    }

    GainTestUnit* unit;
    int lastState = -1;

protected:
    int getNumEffectTweaks() const override { return 2; }

    const fx::TweakInfo& getEffectTweakInfo (int index) const override
    {
        static const fx::TweakInfo infos[2] = {{"Gain", 1, 0, 3, 0.5, 1}, {"Enabled", 0, 0, 3, 0.0, 1}};
        return infos[index];
    }

    const fx::Tweak& getEffectTweak (int index) const override
    {
        if (index == 0)
            tweakAt (0).setValue (unit->gain.load());
        return tweakAt (index);
    }

    void setEffectTweak (int index, const fx::Tweak& value) override
    {
        if (index == 0)
            unit->gain.store (static_cast<float> (value.getValue (0)));
        tweakAt (index).assign (value);
        notifyTweakableChanged();
    }

    void doProcess (juce::AudioBuffer<float>& block) override
    {
        lastState = getState();
        UnitFx::doProcess (block);
    }
};

/** A two-value tweak of a and b. */
inline fx::MultiTweak<2u> twoValues (double a, double b)
{
    fx::MultiTweak<2u> t;
    t.setValue (a, 0).setValue (b, 1);
    return t;
}

/** Counts a tweakable's notifications and remembers whether it heard the deletion. */
struct CountingListener final : public fx::TweakableListener
{
    void tweakableChanged (const fx::Tweakable*) override { ++changes; }
    void tweakableAboutToBeDeleted (const fx::Tweakable*) override { ++deletions; }

    int changes = 0;
    int deletions = 0;
};

} // namespace fx_test
