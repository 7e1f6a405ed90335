/*
 * Adds up audio time for every polled tweak, block by block, and raises one shared flag whose
 * callback tells the owner effect that its tweaks changed.
 */
#include "effects/AsyncTweakPoller.h"

#include "effects/Fx.h"

#include <cmath>

namespace fx
{

AsyncTweakPoller::AsyncTweakPoller (Fx* effect) : owner (effect) {}

AsyncTweakPoller::~AsyncTweakPoller() = default;

void AsyncTweakPoller::addPoll (int tweakIndex, double periodMs)
{
    Entry entry;
    entry.tweakIndex = tweakIndex;
    entry.periodMs = periodMs;
    entries.push_back (entry);

    // One flag serves all entries, so process uses it without a null check wherever it finds an
    // entry.
    if (due == nullptr)
        due = std::make_unique<task::MessageThreadFlag> ([this] { owner->notifyTweakableChanged(); });
}

void AsyncTweakPoller::prepare (const audio::ProcessSetup& setup)
{
    for (auto& entry : entries)
    {
        entry.sampleRate = setup.sampleRate;
        entry.positionMs = entry.startMs;
    }
}

int AsyncTweakPoller::process (juce::AudioBuffer<float>& block) noexcept
{
    const int frames = block.getNumSamples();
    for (auto& entry : entries)
    {
        // A rate of zero marks an entry that is unprepared or released.
        if (entry.sampleRate == 0.0)
            continue;
        const double old = entry.positionMs;
        // old - r is where the running period began: from 95 ms with a 100 ms period and a 10 ms
        // block, 105 - 0 exceeds 100.
        const double r = std::fmod (old - entry.startMs, entry.periodMs);
        entry.positionMs = old + frames / (entry.sampleRate / 1000.0);
        if (entry.periodMs < entry.positionMs - (old - r))
            due->raise();
    }
    return 0;
}

void AsyncTweakPoller::release()
{
    for (auto& entry : entries)
        entry.sampleRate = 0.0;
}

} // namespace fx
