#pragma once

#include "engine/session/VideoSession.h"

namespace torvane_engine
{
class Session;
} // namespace torvane_engine

namespace torvane_engine_video
{

/** The Session's services to its video object: the product features, the loop grid's pads, the clock, the
    levels and the session audio processor. The Session outlives it. */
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

    /** Nothing yet: the Session's own announcement tells each loaded pad's listeners again. */
    void announceLoadedPads() override;

private:
    torvane_engine::Session& session;
};

} // namespace torvane_engine_video
