#pragma once

// Test services under the five service names, configured through their configuration keys, with a recipe
// the test drives: each upload waits at a gate the test opens, then reports progress.

#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/ServiceTask.h"
#include "sharing/UploadTask.h"
#include "sharing/WebRequests.h"

#include "foundation/tests/support/TestSupport.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

namespace sharing_test_services
{

inline const juce::StringArray& serviceNames()
{
    static const juce::StringArray names{"SoundCloud", "Mixcloud", "Youtube", "Dailymotion", "Facebook"};
    return names;
}

/** What the recipes do and what the services saw; one per test, reset by the fixture. */
struct Recipes
{
    /** While set, a recipe waits for the gate (at most 10 s, scaled) before reporting. */
    std::atomic<bool> holding{false};
    juce::WaitableEvent gate{true};
    std::atomic<int> inside{0}, mostInside{0}, ran{0};
    /** The fraction of the upload reported before the gate, as sent of total. */
    std::atomic<int> sentBeforeGate{0}, total{100};
    /** When set, the recipe reports until told to stop, then asks its stop token to stop. */
    std::atomic<bool> untilStopped{false};
    std::atomic<bool> stoppedByToken{false};
    /** When set, the recipe asks there with the task's progress callback instead: it posts the file when
        one is given, else it gets. */
    juce::URL uploadTo;
    juce::File uploadFile;
    /** When set, a code is traded by a POST there; no reply leaves the token without a grant. */
    juce::URL exchangeAt;

    std::mutex logLock;
    std::vector<const remote_media::Service*> callbackCalls;
    std::vector<juce::String> exchangedCodes;
    /** Where a service keeps its token; null: nowhere. */
    remote_media::RemoteSettings* tokenSettings = nullptr;

    void reset()
    {
        holding = false;
        gate.signal();
        gate.reset();
        inside = mostInside = ran = 0;
        sentBeforeGate = 0;
        total = 100;
        untilStopped = false;
        stoppedByToken = false;
        uploadTo = juce::URL();
        uploadFile = juce::File();
        exchangeAt = juce::URL();
        const std::lock_guard<std::mutex> lock (logLock);
        callbackCalls.clear();
        exchangedCodes.clear();
        tokenSettings = nullptr;
        for (const auto& name : serviceNames())
            remote_media::Service::claimPendingLogin (name);
    }
};

inline Recipes& recipes()
{
    static Recipes shared;
    return shared;
}

/** The codes exchanged so far (they are traded on the exchange's thread). Any thread. */
inline std::vector<juce::String> exchangedCodes()
{
    const std::lock_guard<std::mutex> lock (recipes().logLock);
    return recipes().exchangedCodes;
}

/** A token that records the codes exchanged and writes them as its document. */
struct RecordingToken : remote_media::AuthInfo
{
    RecordingToken() : AuthInfo (nullptr) {}
    ~RecordingToken() override { stopAccountThread(); }

    bool logout() override { return true; }
    juce::String saveToText() override
    {
        juce::StringPairArray grant;
        grant.set ("access_token", accessToken);
        return writeTokenDocument ("TestAuth", grant);
    }
    void loadFromText (const juce::String& text) override
    {
        accessToken = readTokenDocument (text)["access_token"];
    }
    void openLoginPage() override {}
    /** Like a token host's answer, the trade waits at the recipes' gate while they hold (at most 10 s,
        scaled). */
    void exchangeCode (const juce::String& code) override
    {
        if (recipes().holding)
            recipes().gate.wait ((int)testing_support::scaledDeadline (std::chrono::seconds (10)).count());
        if (!recipes().exchangeAt.isEmpty() &&
            remote_media::requestText (recipes().exchangeAt, {}, nullptr, nullptr, {}, "POST", nullptr)
                .isEmpty())
            return;
        accessToken = "token for " + code;
        const std::lock_guard<std::mutex> lock (recipes().logLock);
        recipes().exchangedCodes.push_back (code);
    }
    juce::String getAccessToken (bool) override { return accessToken; }
    void setAccessToken (const juce::String& token, bool) override { accessToken = token; }
    bool isEmpty() override { return accessToken.isEmpty(); }

    juce::String accessToken;
};

/** The service of the index into serviceNames: accepted extensions from "<PREFIX>_EXTENSIONS" (comma
    separated), kind mask from "<PREFIX>_KIND", its token restored from the recipes' token settings. */
template <int index> class TestService : public remote_media::Service
{
public:
    explicit TestService (const juce::StringPairArray& configuration)
    {
        const auto prefix = remote_media::ServiceManager::getServicePrefixes()[index];
        acceptedExtensions = juce::StringArray::fromTokens (configuration[prefix + "_EXTENSIONS"], ",", {});
        kind = configuration.getValue (prefix + "_KIND", "2").getIntValue();
        trackBase = configuration[prefix + "_TRACKS"];
        auto token = std::make_unique<RecordingToken>();
        if (auto* settings = recipes().tokenSettings)
            token->loadFromText (settings->getText (tokenSettingId()));
        authInfo = std::move (token);
    }

    static int tokenSettingId()
    {
        static const int ids[]{(int)0xff050002, (int)0xff050003, (int)0xff050000, (int)0xff050005,
                               (int)0xff050008};
        return ids[index];
    }

    juce::String getName() const override { return serviceNames()[index]; }
    int getKindMask() const override { return kind; }
    bool supportsRemoteTracks() const override { return false; }
    bool supportsUpload() const override { return true; }
    bool hasLogin() const override { return true; }
    void login (bool, bool, LoginDone done) override
    {
        if (done)
            done (true);
    }

    bool handleAuthCallback (const juce::URL& url) override
    {
        {
            const std::lock_guard<std::mutex> lock (recipes().logLock);
            recipes().callbackCalls.push_back (this);
        }
        return handleServiceAuthCallback (url, getName().toLowerCase() + "/", "code", tokenSettingId(),
                                          recipes().tokenSettings);
    }

    /** One track, named after the path, when the service has a track address. */
    remote_media::RemoteTrackList getRemoteTracks (const juce::String& path, bool, bool, const juce::String&,
                                                   int offset, int, remote_media::RequestProgressCallback,
                                                   void*) override
    {
        remote_media::RemoteTrackList list;
        if (trackBase.isEmpty())
            return list;
        remote_media::RemoteTrack track;
        track.service = this;
        track.identityUrl = path;
        track.title = "track of " + path;
        list.tracks.add (track);
        list.total = 1;
        list.offset = offset;
        return list;
    }

    /** The track address's remainder under the service's track address. */
    juce::URL getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String&) override
    {
        if (trackBase.isEmpty())
            return {};
        return juce::URL (trackBase + "/" +
                          remoteTrackUrl.fromFirstOccurrenceOf ("remote-track://", false, false)
                              .fromFirstOccurrenceOf ("/", false, false));
    }

    remote_media::UploadResult startUpload (const remote_media::UploadDetails&) override
    {
        launchUploadTask();
        return remote_media::UploadResult (true);
    }

    void performUpload (remote_media::ServiceTask& task) override
    {
        remote_media::UploadTask recipe;
        recipe.setServiceTask (&task);
        auto& r = recipes();
        ++r.ran;
        const int now = ++r.inside;
        for (int most = r.mostInside.load(); now > most && !r.mostInside.compare_exchange_weak (most, now);)
        {
        }
        if (r.sentBeforeGate > 0)
            recipe.reportUpload (r.sentBeforeGate, r.total);
        if (r.holding)
            r.gate.wait ((int)testing_support::scaledDeadline (std::chrono::seconds (10)).count());
        if (!r.uploadTo.isEmpty())
        {
            remote_media::RequestOptions options;
            if (r.uploadFile != juce::File())
                options.files = {{"file", r.uploadFile, "application/octet-stream"}};
            remote_media::requestText (r.uploadTo, options, remote_media::UploadTask::uploadCallback, &recipe,
                                       {}, options.files.empty() ? "GET" : "POST", nullptr);
        }
        else if (r.untilStopped)
        {
            const auto deadline = std::chrono::steady_clock::now() +
                                  testing_support::scaledDeadline (std::chrono::seconds (20));
            while (recipe.reportUpload (1, 2) && std::chrono::steady_clock::now() < deadline)
                juce::Thread::sleep (1);
            // A step that gives up asks its stop token to stop, which reports to the manager.
            task.requestStop();
            r.stoppedByToken = true;
        }
        else
        {
            recipe.reportUpload (r.total, r.total);
        }
        --r.inside;
    }

private:
    int kind = 2;
    juce::String trackBase;
};

/** The classes of the five test services, in the given order of their indices. */
inline std::vector<remote_media::ServiceManager::ServiceClass> testServiceClasses (std::vector<int> order = {
                                                                                       0, 1, 2, 3, 4})
{
    using remote_media::ServiceManager;
    const ServiceManager::PluginMaker makers[]{
        ServiceManager::pluginFor<TestService<0>>(), ServiceManager::pluginFor<TestService<1>>(),
        ServiceManager::pluginFor<TestService<2>>(), ServiceManager::pluginFor<TestService<3>>(),
        ServiceManager::pluginFor<TestService<4>>()};
    std::vector<ServiceManager::ServiceClass> classes;
    for (int i : order)
        classes.push_back ({ServiceManager::getServicePrefixes()[i], makers[i]});
    return classes;
}

/** A configuration enabling the services of the indices. */
inline juce::StringPairArray enabling (std::initializer_list<int> indices)
{
    juce::StringPairArray configuration;
    for (int i : indices)
        configuration.set (remote_media::ServiceManager::getServicePrefixes()[i] + "_ENABLED", "true");
    return configuration;
}

/** The process's manager with the test services of the indices enabled, for as long as it lives; the
    recipes are reset before and after. */
struct ScopedTestManager
{
    explicit ScopedTestManager (std::initializer_list<int> indices)
    {
        recipes().reset();
        remote_media::ServiceManager::create (enabling (indices), testServiceClasses());
    }
    ~ScopedTestManager()
    {
        recipes().gate.signal();
        remote_media::ServiceManager::shutdown();
        recipes().reset();
    }
};

} // namespace sharing_test_services
