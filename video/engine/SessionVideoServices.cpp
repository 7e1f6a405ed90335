#include "video/engine/SessionVideoServices.h"

#include "engine/graph/EngineAudioSettings.h"
#include "engine/graph/SessionAudioProcessor.h"
#include "engine/mixer/MixerChannel.h"
#include "engine/session/Session.h"
#include "settings/SettingsManager.h"

namespace torvane_engine_video
{

SessionVideoServices::SessionVideoServices (torvane_engine::Session& owner,
                                            settings::SettingsManager* manager)
    : session (owner), settingsManager (manager)
{
}

bool SessionVideoServices::isFeatureEnabled (const juce::String& name) const
{
    return session.isFeatureEnabled (name);
}

torvane_engine::Pad* SessionVideoServices::getPad (int column, int row)
{
    return column >= 0 ? session.getPad (column, row) : nullptr;
}

torvane_engine::BeatClock* SessionVideoServices::getBeatClock()
{
    return session.getBeatClock();
}

double SessionVideoServices::getLevel (int index)
{
    if (index == 0)
    {
        auto* processor = session.getAudioProcessor();
        if (processor == nullptr)
            return 0.0;
        const bool input =
            settingsManager != nullptr &&
            settingsManager->getValueCopy (torvane_engine::EngineAudioSettings::kReactToAudioInputId)
                .getBool();
        return (double)(input ? processor->getInputVuDisplayLevel (-1) : processor->getVuDisplayLevel (-1));
    }
    auto* channel = index > 0 ? session.getMixerChannel (index - 1) : nullptr;
    return channel != nullptr ? channel->getVuLevel() : 0.0;
}

torvane_engine::SessionAudioProcessor* SessionVideoServices::getSessionAudioProcessor()
{
    return session.getAudioProcessor();
}

void SessionVideoServices::announceLoadedPads() {}

} // namespace torvane_engine_video
