/*
 * Passes the video object's requests on to the session, so that the video side depends on the
 * VideoSession interface alone. It keeps a reference to the session and no state of its own.
 */
#include "videobridge/SessionVideoServices.h"

#include "engine/graph/SessionAudioProcessor.h"
#include "engine/pads/Pad.h"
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
    // A negative column gives null here; the row and the upper limits are left to the session.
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

void SessionVideoServices::announceLoadedPads()
{
    // Goes through the grid column by column and skips places without a pad.
    // Video::coreOutputReady calls this so that a freshly started core receives the pads' media.
    for (int column = 0; column < session.getColumnCount(); ++column)
        for (int row = 0; row < session.getRowCount(); ++row)
            if (auto* pad = session.getPad (column, row))
                pad->reloadMedia(); // nothing without media
}

void SessionVideoServices::addRecording (const juce::String& path, bool video, double durationMs)
{
    session.addRecording (path, video, durationMs);
}

} // namespace torvane_engine_video
