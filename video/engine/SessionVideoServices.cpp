/*
 * Passes the video side's questions straight on to the session and caches nothing, so an answer is
 * the session's own at the time of the call.
 */
#include "video/engine/SessionVideoServices.h"

#include "engine/graph/SessionAudioProcessor.h"
#include "engine/session/Session.h"

namespace torvane_engine_video
{

SessionVideoServices::SessionVideoServices (torvane_engine::Session& owner) : session (owner) {}

bool SessionVideoServices::isFeatureEnabled (const juce::String& name) const
{
    return session.isFeatureEnabled (name);
}

torvane_engine::Pad* SessionVideoServices::getPad (int column, int row)
{
    // A negative column gives null without asking the session; the row is passed on unchecked.
    return column >= 0 ? session.getPad (column, row) : nullptr;
}

torvane_engine::BeatClock* SessionVideoServices::getBeatClock()
{
    return session.getBeatClock();
}

double SessionVideoServices::getLevel (int index)
{
    return session.getLevel (index);
}

torvane_engine::SessionAudioProcessor* SessionVideoServices::getSessionAudioProcessor()
{
    return session.getAudioProcessor();
}

void SessionVideoServices::announceLoadedPads() {}

} // namespace torvane_engine_video
