#pragma once

#include "engine/session/VideoSession.h"

namespace torvane_engine
{
class Session;
} // namespace torvane_engine

namespace torvane_engine_video
{

/** The Session's services to its video object: the product features, the loop grid's pads, the clock, the
    levels, the session audio processor, the loaded pads' announcement and the recordings' filing. The Session
   outlives it. */
class SessionVideoServices : public torvane_engine::VideoSession
{
public:
    /** Over the session. Message thread. */
    explicit SessionVideoServices (torvane_engine::Session& session);

    bool isFeatureEnabled (const juce::String& name) const override;
    torvane_engine::Pad* getPad (int column, int row) override;
    torvane_engine::BeatClock* getBeatClock() override;
    double getLevel (int index) override;
    torvane_engine::SessionAudioProcessor* getSessionAudioProcessor() override;

    /** Every pad of the loop grid that holds media tells its listeners its media again. */
    void announceLoadedPads() override;

    /** The Session files the recording. */
    void addRecording (const juce::String& path, bool video, double durationMs) override;

private:
    torvane_engine::Session& session;
};

} // namespace torvane_engine_video
