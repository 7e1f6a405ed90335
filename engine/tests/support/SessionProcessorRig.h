#pragma once

// A bare session processor for tests and benchmarks that render its blocks directly (header only): the
// engine context it runs in, a quantised action target that starts a pad on the grid, and the builder.

#include "engine/graph/EngineContext.h"
#include "engine/graph/PadAudioProcessor.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/graph/SessionBeatDevice.h"

#include "audio/QuantizedActionTarget.h"
#include "settings/ProductFeatures.h"

#include <memory>

namespace session_rig
{

/** The context of a bare session processor: the session's first clock and its audio lock, and whether it
    plays as the plug-in following its host. */
struct ProcessorContext : torvane_engine::EngineContext
{
    torvane_engine::BeatClock* getSessionClock() noexcept override { return clock; }
    juce::CriticalSection& getAudioLock() noexcept override { return session->getAudioLock(); }
    bool isPluginHostSyncActive() const noexcept override { return hostSync; }

    torvane_engine::BeatClock* clock = nullptr;
    torvane_engine::SessionAudioProcessor* session = nullptr;
    bool hostSync = false;
};

/** Stands in for the pad object: the quantised action starts the processor on the grid; armed is the
    caller's mark of an action waiting. */
struct StartOnGrid : brio::QuantizedActionTarget
{
    bool quantizedActionDue() override
    {
        processor->startPlayback (true);
        armed = false;
        return true;
    }
    torvane_engine::PadAudioProcessor* processor = nullptr;
    bool armed = false;
};

/** A stereo session processor without the video and drum features (with the master's and the columns'
    effects when withEffects is set; the plug-in's, following its host, when followsHost is set), in context
    (which it is made the session and clock of), with the fractions of its columns and of their pads
    active. */
inline std::unique_ptr<torvane_engine::SessionAudioProcessor>
makeSessionProcessor (ProcessorContext& context, float activeColumns, float activePadsPerColumn,
                      bool withEffects = false, bool followsHost = false)
{
    using Session = torvane_engine::SessionAudioProcessor;
    ProductFeatures features;
    features.selkirt = false;
    features.drumming = false;
    features.torvaneAudioFx = withEffects;
    features.audioPluginSpec = followsHost;
    auto session = std::make_unique<Session> (2, 2, context, nullptr, features);
    context.session = session.get();
    context.hostSync = followsHost;
    session->setHostSyncEnabled (followsHost);
    context.clock = &session->getBeatDevice (0)->getClock();
    session->setLocalParameter (Session::activeColumnsParam, false, activeColumns);
    session->setLocalParameter (Session::activePadsPerColumnParam, false, activePadsPerColumn);
    return session;
}

} // namespace session_rig
