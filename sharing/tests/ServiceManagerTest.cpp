#include "sharing/ServiceManager.h"

#include "sharing/RecordSharingService.h"
#include "sharing/tests/support/StallingServer.h"
#include "sharing/tests/support/TestServices.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace sharing_service_manager_test
{

using namespace sharing_test_services;
using remote_media::ServiceManager;

/** Before the test program ends, every code traded in the background has its end told on the message
    thread, where the service it kept is let go: a service left for the process's exit would be destroyed
    after what it uses. */
class BackgroundExchangesEnd : public testing::Environment
{
public:
    void TearDown() override
    {
        EXPECT_TRUE (testing_support::waitUntil (
            [] { return remote_media::Service::getBackgroundExchangeCount() == 0; },
            std::chrono::seconds (60)));
    }
};

[[maybe_unused]] const auto* const backgroundExchangesEnd =
    testing::AddGlobalTestEnvironment (new BackgroundExchangesEnd);

juce::StringArray namesOf (const std::vector<remote_media::ServiceEntry>& entries)
{
    juce::StringArray names;
    for (const auto& entry : entries)
        names.add (entry.name);
    return names;
}

/** The process's manager made from the configuration with the test services, deleted afterwards. */
struct ManagerFixture : testing::Test
{
    void SetUp() override { recipes().reset(); }
    void TearDown() override
    {
        recipes().gate.signal();
        // A code traded in the background keeps its service until the message thread hears of its end.
        EXPECT_TRUE (testing_support::waitUntil (
            [] { return remote_media::Service::getBackgroundExchangeCount() == 0; },
            std::chrono::seconds (60)));
        ServiceManager::shutdown();
        recipes().reset();
    }

    ServiceManager& make (const juce::StringPairArray& configuration)
    {
        ServiceManager::create (configuration, testServiceClasses());
        return *ServiceManager::getInstance();
    }
};

using ServiceManagerTest = ManagerFixture;

// The enable value is compared exactly, the key ignoring case, and the services register in their fixed
// order whatever the order of their classes; the pool has one worker per service, at least one.
TEST_F (ServiceManagerTest, RegistersEnabledServicesInTheFixedOrder)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<juce::String, juce::String>> keys;
        juce::StringArray expected;
    };
    const Case cases[]{
        {"capital value", {{"YOUTUBE_ENABLED", "True"}}, {}},
        {"lower-case key", {{"youtube_enabled", "true"}}, {"Youtube"}},
        {"missing key", {{"YOUTUBE_CLIENTID", "x"}}, {}},
        {"all five",
         {{"FACEBOOK_ENABLED", "true"},
          {"DAILYMOTION_ENABLED", "true"},
          {"YOUTUBE_ENABLED", "true"},
          {"MIXCLOUD_ENABLED", "true"},
          {"SOUNDCLOUD_ENABLED", "true"},
          {"DEEZER_ENABLED", "true"}},
         {"SoundCloud", "Mixcloud", "Youtube", "Dailymotion", "Facebook"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        juce::StringPairArray configuration;
        for (const auto& [key, value] : c.keys)
            configuration.set (key, value);
        ServiceManager manager (configuration, testServiceClasses ({4, 2, 0, 3, 1}));
        EXPECT_EQ (c.expected, namesOf (manager.getServiceList()));
        EXPECT_EQ (juce::jmax (1, c.expected.size()), manager.getTaskPool()->getThreadPool().getNumThreads());
    }
}

TEST_F (ServiceManagerTest, WithoutServicesThereIsNothingToGetOrCallBack)
{
    auto& manager = make ({});
    EXPECT_EQ (1, manager.getTaskPool()->getThreadPool().getNumThreads());
    EXPECT_FALSE (manager.getService ("Youtube", true));
    EXPECT_FALSE (manager.handleAuthCallback (juce::URL ("selkirt://auth/youtube/?code=abc")));
    EXPECT_TRUE (manager.getKeptServices().empty());
}

// Two kept instances of one name differ; a release asked on a worker drops its instance once the
// message thread has run.
TEST_F (ServiceManagerTest, KeptInstancesDifferAndAreReleasedOnTheMessageThread)
{
    auto& manager = make (enabling ({2}));
    const auto first = manager.getService ("Youtube", true);
    const auto second = manager.getService ("Youtube", true);
    ASSERT_TRUE (first && second);
    EXPECT_NE (first.get(), second.get());
    EXPECT_EQ (2u, manager.getKeptServices().size());
    EXPECT_FALSE (manager.getService ("youtube", true)) << "names are compared exactly";

    std::thread worker ([&] { manager.releaseService (first.get()); });
    worker.join();
    EXPECT_EQ (2u, manager.getKeptServices().size());
    ASSERT_TRUE (testing_support::waitUntil ([&] { return manager.getKeptServices().size() == 1; }));
    EXPECT_EQ (second.get(), manager.getKeptServices().front().get());
}

TEST_F (ServiceManagerTest, FilesMatchTheAcceptedExtensionsIgnoringCase)
{
    auto configuration = enabling ({2, 3});
    configuration.set ("YOUTUBE_EXTENSIONS", "mp4,mov");
    auto& manager = make (configuration);
    const auto youtube = manager.getService ("Youtube", false);
    const auto dailymotion = manager.getService ("Dailymotion", false);

    EXPECT_TRUE (youtube->isFileSupported ("/takes/Take 1.MP4"));
    EXPECT_TRUE (youtube->isFileSupported ("mov")) << "a path without a dot compares the whole text";
    EXPECT_FALSE (youtube->isFileSupported ("/takes/take.mp4.wav"));
    EXPECT_EQ ("*.mp4;*.mov;", youtube->getFileWildcard());
    EXPECT_EQ ("", dailymotion->getFileWildcard());
    EXPECT_EQ ("*.mp4;*.mov;", manager.getAllFileWildcards());
    EXPECT_TRUE (manager.getKeptServices().empty()) << "nothing kept without the flag";
}

// Direct matches come first in registration order, then services reached through a conversion of the
// transcoding manager; the kind filter leaves the others out.
TEST_F (ServiceManagerTest, ServicesForAFileListDirectMatchesThenConversions)
{
    auto configuration = enabling ({0, 1, 2, 3, 4});
    configuration.set ("SOUNDCLOUD_EXTENSIONS", "wav");
    configuration.set ("MIXCLOUD_EXTENSIONS", "xyz");
    configuration.set ("YOUTUBE_EXTENSIONS", "webm");
    configuration.set ("DAILYMOTION_EXTENSIONS", "aiff,WAV");
    configuration.set ("FACEBOOK_EXTENSIONS", "wav");
    configuration.set ("FACEBOOK_KIND", "32");
    auto& manager = make (configuration);

    EXPECT_EQ (juce::StringArray ({"SoundCloud", "Dailymotion", "Youtube"}),
               namesOf (manager.getServicesForFile ("/takes/Take.Wav", 2 | 4 | 8)));
    EXPECT_EQ (juce::StringArray ({"Facebook"}),
               namesOf (manager.getServicesForFile ("/takes/take.wav", 32)));
}

// A URL that a kept instance takes reaches no plug-in; one that no kept instance takes is offered to every
// plug-in.
TEST_F (ServiceManagerTest, AuthCallbacksGoToKeptServicesBeforePlugins)
{
    auto& manager = make (enabling ({0, 2, 3}));
    const auto kept = manager.getService ("Youtube", true);
    const auto callsFor = [] (const char* address)
    {
        recipes().callbackCalls.clear();
        remote_media::Service::noteAuthorizePageOpened ("Youtube");
        const bool taken = ServiceManager::getInstance()->handleAuthCallback (juce::URL (address));
        return std::make_pair (taken, recipes().callbackCalls);
    };

    const auto [keptTook, keptCalls] = callsFor ("selkirt://auth/youtube/?code=abc");
    EXPECT_TRUE (keptTook);
    EXPECT_EQ (std::vector<const remote_media::Service*>{kept.get()}, keptCalls);
    EXPECT_TRUE (
        testing_support::waitUntil ([] { return exchangedCodes() == std::vector<juce::String>{"abc"}; }))
        << "traded on the exchange's thread";

    const auto [pluginTook, pluginCalls] = callsFor ("selkirt://auth/dailymotion/?code=def");
    EXPECT_TRUE (pluginTook) << "the dailymotion plug-in's prototype takes it";
    EXPECT_EQ (4u, pluginCalls.size()) << "the kept instance, then all three plug-ins";

    const auto [noneTook, noneCalls] = callsFor ("selkirt://elsewhere/youtube/?code=abc");
    EXPECT_FALSE (noneTook);
    EXPECT_EQ (4u, noneCalls.size());
}

// A code is taken only while the service's own login waits for it, and once: any other program could
// otherwise log the user into an account of its choosing.
TEST_F (ServiceManagerTest, AnAuthorisationCodeIsTakenOnlyByAWaitingLoginAndOnce)
{
    testing_support::TempDirectory folder;
    remote_media::RemoteSettings tokens (
        nullptr, std::make_unique<remote_media::FileCredentialStore> (folder.file ("credentials")));
    recipes().tokenSettings = &tokens;
    auto& manager = make (enabling ({2, 3}));
    const juce::URL youtubeCode ("selkirt://auth/youtube/?code=abc");
    using remote_media::Service;

    struct Case
    {
        const char* name;
        std::function<void()> before;
        std::vector<juce::String> exchanged;
    };
    const Case cases[]{
        {"no login waits", [] {}, {}},
        {"the page was opened", [] { Service::noteAuthorizePageOpened ("Youtube"); }, {"abc"}},
        {"the page was opened too long ago",
         []
         {
             Service::noteAuthorizePageOpened ("Youtube", juce::Time::getMillisecondCounter() -
                                                              (juce::uint32)Service::kLoginWindowMs - 1);
         },
         {}},
        {"another service's login waits", [] { Service::noteAuthorizePageOpened ("Dailymotion"); }, {}},
        {"the login form is open", [] { Service::noteLoginFormOpen ("Youtube", true); }, {"abc"}},
        {"the login form was closed",
         []
         {
             Service::noteLoginFormOpen ("Youtube", true);
             Service::noteLoginFormOpen ("Youtube", false);
         },
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        recipes().exchangedCodes.clear();
        tokens.setText (TestService<2>::tokenSettingId(), {});
        c.before();
        EXPECT_TRUE (manager.handleAuthCallback (youtubeCode));
        EXPECT_TRUE (manager.handleAuthCallback (youtubeCode)) << "the same code again";
        const auto stored = [&]
        {
            return remote_media::AuthInfo::readTokenDocument (
                tokens.getText (TestService<2>::tokenSettingId()))["access_token"];
        };
        // The code is traded on the exchange's thread; the document is stored once its end is told.
        if (!c.exchanged.empty())
        {
            EXPECT_TRUE (testing_support::waitUntil ([&] { return stored() == "token for abc"; }));
        }
        EXPECT_EQ (c.exchanged, exchangedCodes());
        EXPECT_EQ (c.exchanged.empty() ? juce::String() : "token for abc", stored());
        // Whatever waited and was not used is used up here.
        Service::claimPendingLogin ("Youtube");
        Service::claimPendingLogin ("Dailymotion");
        Service::noteLoginFormOpen ("Youtube", false);
    }
}

// The code of a callback is traded on a thread of its own: the callback returns while the token host has
// not answered yet, and the token document is stored on the message thread once it has.
TEST_F (ServiceManagerTest, ACallbacksCodeIsTradedWithoutHoldingTheMessageThread)
{
    testing_support::TempDirectory folder;
    remote_media::RemoteSettings tokens (
        nullptr, std::make_unique<remote_media::FileCredentialStore> (folder.file ("credentials")));
    recipes().tokenSettings = &tokens;
    auto& manager = make (enabling ({2}));
    const auto stored = [&]
    {
        return remote_media::AuthInfo::readTokenDocument (
            tokens.getText (TestService<2>::tokenSettingId()))["access_token"];
    };

    recipes().holding = true;
    remote_media::Service::noteAuthorizePageOpened ("Youtube");
    EXPECT_TRUE (manager.handleAuthCallback (juce::URL ("selkirt://auth/youtube/?code=abc")));
    EXPECT_TRUE (exchangedCodes().empty()) << "the token host has not answered yet";
    EXPECT_EQ ("", stored());

    recipes().gate.signal();
    EXPECT_TRUE (testing_support::waitUntil ([&] { return stored() == "token for abc"; }));
    EXPECT_EQ (std::vector<juce::String>{"abc"}, exchangedCodes());
}

// The quit ends a code still being traded with a token host that never answers: its request ends then, no
// exchange thread keeps its service past the quit, and nothing half-traded is stored.
TEST_F (ServiceManagerTest, TheQuitEndsACodeStillBeingTradedWithAHostThatStalls)
{
    sharing_stalling::StallingServer host (sharing_stalling::StallingServer::Mode::stallAfterHeaders);
    ASSERT_TRUE (host.isRunning());
    testing_support::TempDirectory folder;
    remote_media::RemoteSettings tokens (
        nullptr, std::make_unique<remote_media::FileCredentialStore> (folder.file ("credentials")));
    recipes().tokenSettings = &tokens;
    recipes().exchangeAt = host.url ("token");
    auto& manager = make (enabling ({2}));
    remote_media::Service::noteAuthorizePageOpened ("Youtube");
    EXPECT_TRUE (manager.handleAuthCallback (juce::URL ("selkirt://auth/youtube/?code=abc")));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return host.isStalling(); }));

    {
        const testing_support::HangGuard guard (30);
        ServiceManager::shutdown();
    }
    EXPECT_EQ (0, remote_media::Service::getBackgroundExchangeCount()) << "no exchange outlives the quit";
    EXPECT_TRUE (testing_support::waitUntil ([&] { return host.sawCloseWhileStalling(); }))
        << "the trade's request ended with the quit";
    EXPECT_TRUE (exchangedCodes().empty());
    EXPECT_EQ ("", tokens.getText (TestService<2>::tokenSettingId()));
}

// The recording dialog reaches the manager's services through its hook: the wildcard, and an upload with
// the dialog's details carried over.
TEST_F (ServiceManagerTest, TheRecordingDialogReachesTheServices)
{
    auto configuration = enabling ({2});
    configuration.set ("YOUTUBE_EXTENSIONS", "mp4");
    auto& manager = make (configuration);
    remote_media::RecordSharingService hook;

    EXPECT_EQ (nullptr, hook.getService ("Vimeo", true));
    const auto service = hook.getService ("Youtube", true);
    ASSERT_NE (nullptr, service);
    EXPECT_EQ ("*.mp4;", service->getFileWildcard());
    ASSERT_EQ (1u, manager.getKeptServices().size());

    torvane_engine::RecordSharing::UploadDetails given;
    given.fileToUpload = "/takes/take.mp4";
    given.sourceFile = "/takes/take.mov";
    given.title = "Take";
    given.description = "First";
    given.noArtwork = true;
    given.thirdFlag = true;
    given.firstInteger = 3;
    given.texts = {"live"};
    given.tags = {"Halvorn", "Selkirt"};
    given.timedImages.push_back ({"one", "two", 1500, {}});
    given.lastInteger = 10;
    service->upload (given);

    auto* kept = manager.getKeptServices().front().get();
    const auto& details = kept->getUploadDetails();
    EXPECT_EQ ("/takes/take.mp4", details.filePath);
    EXPECT_EQ ("/takes/take.mov", details.sourceFilePath);
    EXPECT_EQ ("Take", details.title);
    EXPECT_EQ ("First", details.description);
    EXPECT_TRUE (details.useDefaultArtwork);
    EXPECT_FALSE (details.showProgress);
    EXPECT_TRUE (details.showResult);
    EXPECT_EQ (3, details.endCardSeconds);
    EXPECT_EQ (juce::StringArray ({"live"}), details.tags);
    EXPECT_EQ (juce::StringArray ({"Halvorn", "Selkirt"}), details.extraTags);
    ASSERT_EQ (1, details.slides.size());
    EXPECT_EQ ("two", details.slides[0].text2);
    EXPECT_EQ (1500, details.slides[0].startMs);
    EXPECT_EQ (10, details.maxTags);
    EXPECT_TRUE (testing_support::waitUntil ([&] { return recipes().ran.load() == 1; }));
}

} // namespace sharing_service_manager_test
