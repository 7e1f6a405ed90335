#pragma once

// What the YouTube tests share: the service's description on the recording server, token documents, and
// a task for recipes to run under.

#include "sharing/GoogleAuthToken.h"
#include "sharing/tests/support/RecordingServer.h"

#include "foundation/task/Task.h"
#include "foundation/task/TaskListener.h"

#include <functional>

namespace sharing_youtube_testing
{

using remote_media::YoutubeServiceInfos;
using sharing_recording::RecordingServer;

/** YouTube's description with every origin on the recording server. */
struct ServerInfos
{
    explicit ServerInfos (const RecordingServer& server) : infos (configurationFor (server)) {}

    static juce::StringPairArray configurationFor (const RecordingServer& server)
    {
        juce::StringPairArray configuration;
        configuration.set ("YOUTUBE_CLIENTID", "I");
        configuration.set ("YOUTUBE_CLIENTSECRET", "S");
        for (const auto* key :
             {"YOUTUBE_OAUTH_ORIGIN", "YOUTUBE_API_ORIGIN", "YOUTUBE_UPLOAD_ORIGIN", "YOUTUBE_WEB_ORIGIN",
              "YOUTUBE_WATCH_ORIGIN", "YOUTUBE_FEED_ORIGIN", "YOUTUBE_REDIRECT_ORIGIN"})
            configuration.set (key, server.origin());
        return configuration;
    }

    YoutubeServiceInfos infos;
};

/** A token document of the values, generated at the time. */
inline juce::String documentOf (const juce::String& access, const juce::String& lifetime,
                                const juce::String& refresh, juce::int64 generatedMs)
{
    juce::StringPairArray grant;
    grant.set ("access_token", access);
    grant.set ("token_type", "Bearer");
    grant.set ("expires_in", lifetime);
    grant.set ("refresh_token", refresh);
    grant.set ("generationTime", juce::String ((double)generatedMs, 1));
    return remote_media::AuthInfo::writeTokenDocument ("GoogleAuth", grant);
}

/** A task that is never asked to stop unless the test asks, for recipes to run under. */
struct RunningTask : task::Task
{
    RunningTask() : task::Task ("test upload") {}
    bool run() override { return true; }
};

/** Asks its task to stop once, after it is armed, a request body has begun to go: each request starts at
    the quarter of the progress that transcoding fills, and sending its body raises it. */
struct StopWhileSending : task::TaskListener
{
    explicit StopWhileSending (std::function<bool()> armedWhen = [] { return true; })
        : armed (std::move (armedWhen))
    {
    }

    void taskCancelled (const task::Task*) override {}
    void taskTerminated (const task::Task*) override {}
    void taskProgressChanged (const task::Task* task, float progress) override
    {
        if (!armed())
            return;
        if (progress <= 25.0f)
            starting = true;
        else if (starting)
            const_cast<task::Task*> (task)->requestStop();
    }

    std::function<bool()> armed;
    bool starting = false;
};

} // namespace sharing_youtube_testing
