#pragma once

// The engine's video object among doubles of what it reaches (header only: the folder's test support is
// not compiled on its own): the session's video services, the control centre's state posting, the usage
// tracker, and a real settings manager with the video settings in a folder of the test's own.

#include "videobridge/Video.h"
#include "videobridge/VideoSettings.h"

#include "control/ControlCommand.h"
#include "control/ControlState.h"
#include "control/ControllableHost.h"
#include "control/NormalValueControl.h"
#include "control/tests/support/PostedStates.h"
#include "engine/graph/MixerEncodings.h"
#include "foundation/tests/support/TestSupport.h"
#include "settings/DummyTracker.h"
#include "settings/SettingsManager.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace video_engine_testing
{

using torvane_engine_video::Video;
using torvane_engine_video::VideoSettings;

/** The control centre's state posting: every posted state, kept by control id. */
struct PostedVideoStates : control_testing::PostedStates
{
    /** The logic values posted for the control id, then forgotten. */
    std::vector<bool> takeLogic (uint32_t id)
    {
        std::vector<bool> values;
        for (const auto& value : take (id))
            values.push_back (value.getLogic());
        return values;
    }
};

/** The usage tracker: every event as "category/action/label". */
struct RecordingTracker final : google_analytics::DummyTracker
{
    void sendEvent (const juce::String& category, const juce::String& action, const juce::String& label, int,
                    bool) override
    {
        events.add (category + "/" + action + "/" + label);
    }

    juce::StringArray events;
};

/** The session's video services: features, a grid of pads it does not own, meters on the display scale,
    and the pads' announcements counted. */
struct VideoSessionDouble : torvane_engine::VideoSession
{
    bool isFeatureEnabled (const juce::String& name) const override { return features.contains (name); }

    torvane_engine::Pad* getPad (int column, int row) override
    {
        asked.emplace_back (column, row);
        const auto found = pads.find ({column, row});
        return found != pads.end() ? found->second : nullptr;
    }

    torvane_engine::BeatClock* getBeatClock() override { return clock; }

    double getLevel (int index) override
    {
        const auto found = meters.find (index);
        return found != meters.end() ? (double)torvane_engine::levelToDisplay (found->second) : 0.0;
    }

    torvane_engine::SessionAudioProcessor* getSessionAudioProcessor() override { return processor; }

    void announceLoadedPads() override
    {
        ++announcements;
        if (announce)
            announce();
    }

    void addRecording (const juce::String& path, bool video, double durationMs) override
    {
        recordings.push_back ({path, video, durationMs});
    }

    struct Recording
    {
        juce::String path;
        bool video;
        double durationMs;
    };

    juce::StringArray features{"Selkirt", "VideoScreenSharing"};
    std::map<std::pair<int, int>, torvane_engine::Pad*> pads;
    std::vector<std::pair<int, int>> asked;
    std::map<int, float> meters;
    torvane_engine::BeatClock* clock = nullptr;
    torvane_engine::SessionAudioProcessor* processor = nullptr;
    int announcements = 0;
    std::function<void()> announce;
    std::vector<Recording> recordings;
};

/** One video object with its doubles; what reaches its render core, the states and the events are recorded
    from the end of its construction on. */
struct VideoRig
{
    VideoRig() { VideoSettings::declare (settings, folder.getFolder()); }

    ~VideoRig() { video.reset(); }

    Video& make()
    {
        video = std::make_unique<Video> (nullptr, session, &settings, &tracker);
        tap();
        states.clear();
        tracker.events.clear();
        return *video;
    }

    void tap()
    {
        video->setCoreTap ({[this] (const video::ControlMessage& m) { messages.push_back (m); },
                            [this] (const juce::String& key, const juce::String& value)
                            { options.emplace_back (key, value); }});
    }

    /** The messages with the id, then forgotten (the others kept). */
    std::vector<video::ControlMessage> takeMessages (video::MessageId id)
    {
        std::vector<video::ControlMessage> taken, kept;
        for (auto& m : messages)
            (m.getId() == id ? taken : kept).push_back (m);
        messages.swap (kept);
        return taken;
    }

    /** The values given to the option, then every option forgotten. */
    juce::StringArray takeOption (const juce::String& key)
    {
        juce::StringArray values;
        for (const auto& [k, v] : options)
            if (k == key)
                values.add (v);
        options.clear();
        return values;
    }

    void set (int id, const settings::PropertyValue& value) { settings.setValue (id, value, false); }
    settings::PropertyValue get (int id) const { return settings.getValueCopy (id); }

    testing_support::TempDirectory folder;
    settings::SettingsManager settings;
    PostedVideoStates states;
    RecordingTracker tracker;
    VideoSessionDouble session;
    std::vector<video::ControlMessage> messages;
    std::vector<std::pair<juce::String, juce::String>> options;
    std::unique_ptr<Video> video;
};

} // namespace video_engine_testing
