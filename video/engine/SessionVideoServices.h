#pragma once

#include "engine/session/VideoSession.h"

namespace settings
{
class SettingsManager;
} // namespace settings

namespace torvane_engine
{
class Session;
} // namespace torvane_engine

namespace torvane_engine_video
{

/** The Session's services to its video object: the product features, the loop grid's pads, the clock, the
    meters on the display scale (the master's input meter while the generators react to the audio input)
    and the session audio processor. The Session outlives it. */
class SessionVideoServices : public torvane_engine::VideoSession
{
public:
    /** Over the session, reading the engine settings from the manager (null: the master meter always).
        Message thread. */
    SessionVideoServices (torvane_engine::Session& session, settings::SettingsManager* settingsManager);

    bool isFeatureEnabled (const juce::String& name) const override;
    torvane_engine::Pad* getPad (int column, int row) override;
    torvane_engine::BeatClock* getBeatClock() override;
    double getLevel (int index) override;
    torvane_engine::SessionAudioProcessor* getSessionAudioProcessor() override;

    /** Nothing yet: the Session's own announcement tells each loaded pad's listeners again. */
    void announceLoadedPads() override;

private:
    torvane_engine::Session& session;
    settings::SettingsManager* const settingsManager;
};

} // namespace torvane_engine_video
