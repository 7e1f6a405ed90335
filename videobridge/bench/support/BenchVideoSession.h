#pragma once

// The session's video services over a grid of 64 pads the benchmark owns (header only).

#include "engine/pads/Pad.h"
#include "engine/session/VideoSession.h"

#include <array>

namespace video_engine_bench
{

/** Features "Selkirt" only, no clock, levels or analysis; the announcement tells every loaded pad's
    listeners its media again. */
struct BenchVideoSession : torvane_engine::VideoSession
{
    bool isFeatureEnabled (const juce::String& name) const override { return name == "Selkirt"; }
    torvane_engine::Pad* getPad (int column, int row) override
    {
        return column >= 0 && column < 8 && row >= 0 && row < 8 ? grid[(size_t)(column * 8 + row)] : nullptr;
    }
    torvane_engine::BeatClock* getBeatClock() override { return nullptr; }
    double getLevel (int) override { return 0.0; }
    torvane_engine::SessionAudioProcessor* getSessionAudioProcessor() override { return nullptr; }
    void announceLoadedPads() override
    {
        for (auto* pad : grid)
            if (pad != nullptr)
                pad->reloadMedia();
    }
    void addRecording (const juce::String&, bool, double) override {}

    std::array<torvane_engine::Pad*, 64> grid{};
};

} // namespace video_engine_bench
