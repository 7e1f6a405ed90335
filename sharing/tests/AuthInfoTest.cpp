#include "sharing/AuthInfo.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace sharing_auth_info_test
{

/** Accounts named "user 1", "user 2", … in the order they are asked for; a request can be held at a gate. */
struct CountingInfos : remote_media::ServiceInfos
{
    std::atomic<int> requests{0};
    std::atomic<bool> holding{false}, inRequest{false};
    juce::WaitableEvent gate{true};

    std::unique_ptr<remote_media::AuthAccount> requestAccount (remote_media::AuthInfo&) override
    {
        inRequest = true;
        if (holding)
            gate.wait ((int)testing_support::scaledDeadline (std::chrono::seconds (10)).count());
        auto made = std::make_unique<remote_media::AuthAccount>();
        made->name = "user " + juce::String (++requests);
        made->id = "id" + juce::String (requests.load());
        made->properties.set ("plan", "pro");
        inRequest = false;
        return made;
    }
};

/** A token with nothing of a grant: the base's behaviour only. */
struct BareToken : remote_media::AuthInfo
{
    using AuthInfo::AuthInfo;
    ~BareToken() override { stopAccountThread(); }

    bool logout() override { return true; }
    juce::String saveToText() override { return {}; }
    void loadFromText (const juce::String&) override {}
    void openLoginPage() override {}
    void exchangeCode (const juce::String&) override {}
    juce::String getAccessToken (bool) override { return {}; }
    void setAccessToken (const juce::String&, bool) override {}
    bool isEmpty() override { return true; }
};

struct CountingListener : remote_media::AuthInfo::Listener
{
    int calls = 0;
    void authInfoChanged (remote_media::AuthInfo*) override { ++calls; }
};

/** Runs the message loop until a message posted now has been handled, so every earlier one has too. */
void handlePostedMessages()
{
    auto handled = std::make_shared<std::atomic<bool>> (false);
    juce::MessageManager::callAsync ([handled] { *handled = true; });
    ASSERT_TRUE (testing_support::waitUntil ([&] { return handled->load(); }));
}

// A new listener hears at once; three notifications from a worker give each listener one call, on the
// message thread.
TEST (AuthInfoTest, ListenersHearAtOnceAndOncePerBurst)
{
    CountingInfos infos;
    BareToken token (&infos);
    CountingListener first, second;
    token.addListener (&first);
    EXPECT_EQ (1, first.calls);
    token.addListener (&second);
    EXPECT_EQ (1, second.calls);

    std::thread worker (
        [&]
        {
            for (int i = 0; i < 3; ++i)
                token.notifyListeners();
        });
    worker.join();
    handlePostedMessages();
    EXPECT_EQ (2, first.calls);
    EXPECT_EQ (2, second.calls);

    token.removeListener (&first);
    token.notifyListeners();
    EXPECT_EQ (2, first.calls);
    EXPECT_EQ (3, second.calls);
}

// Without an account the user's texts are empty; a reload on the message thread loads it on the token's
// thread and tells the listeners.
TEST (AuthInfoTest, TheAccountLoadsOnTheTokensThread)
{
    CountingInfos infos;
    BareToken token (&infos);
    for (const auto& text : {token.getUserName(), token.getUserId(), token.getUserPictureUrl(),
                             token.getUserProperty ("plan"), token.getUserProperty ({})})
        EXPECT_EQ (juce::String(), text);

    CountingListener listener;
    token.addListener (&listener);
    token.reloadAccount();
    ASSERT_TRUE (testing_support::waitUntil ([&] { return listener.calls == 2; }));
    EXPECT_EQ ("user 1", token.getUserName());
    EXPECT_EQ ("id1", token.getUserId());
    EXPECT_EQ ("pro", token.getUserProperty ("plan"));
    EXPECT_EQ (juce::String(), token.getUserProperty ("missing"));
}

// A reader keeps the account it took while a reload from a worker replaces it.
TEST (AuthInfoTest, AReaderKeepsTheAccountItTook)
{
    CountingInfos infos;
    BareToken token (&infos);
    std::thread first ([&] { token.reloadAccount(); });
    first.join();
    const auto taken = token.getAccount();
    ASSERT_NE (nullptr, taken);

    std::thread second ([&] { token.reloadAccount(); });
    second.join();
    EXPECT_EQ ("user 1", taken->name);
    EXPECT_EQ ("user 2", token.getUserName());
    handlePostedMessages();
}

// A token destroyed while its account request runs waits for the request, and nobody hears of it after.
TEST (AuthInfoTest, DestructionWaitsForARunningRequest)
{
    CountingInfos infos;
    infos.holding = true;
    infos.gate.reset();
    CountingListener listener;
    {
        BareToken token (&infos);
        token.addListener (&listener);
        token.reloadAccount();
        ASSERT_TRUE (testing_support::waitUntil ([&] { return infos.inRequest.load(); }));
        std::thread opener (
            [&]
            {
                // Let the request end once the destructor is waiting for it.
                while (!token.threadShouldExit())
                    std::this_thread::yield();
                infos.gate.signal();
            });
        token.removeListener (&listener);
        token.signalThreadShouldExit();
        opener.join();
    }
    EXPECT_EQ (1, infos.requests.load());
    handlePostedMessages();
    EXPECT_EQ (1, listener.calls);
}

// Token documents: restoring reads only the "VALUE" children's "name" and "val", whatever the root is
// called; an empty, malformed or cut text gives no values.
TEST (AuthInfoTest, TokenDocumentsKeepOnlyTheirValues)
{
    juce::StringPairArray grant;
    grant.set ("access_token", "a&<b>\"c");
    grant.set ("expires_in", "3600");
    const auto document = remote_media::AuthInfo::writeTokenDocument ("SoundcloudAuth", grant);
    EXPECT_TRUE (document.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_TRUE (document.contains ("\n"));
    EXPECT_EQ (grant, remote_media::AuthInfo::readTokenDocument (document));

    struct Case
    {
        const char* name;
        const char* text;
        const char* values; // "key=value" pairs, space-separated
    };
    const Case cases[] = {
        {"any root", "<Whatever><VALUE name=\"access_token\" val=\"t\"/></Whatever>", "access_token=t"},
        {"other children and attributes",
         "<GoogleAuth><OTHER name=\"x\" val=\"1\"/><VALUE name=\"k\" val=\"v\" extra=\"e\"/>"
         "<VALUE val=\"no name\"/><VALUE name=\"empty\"/></GoogleAuth>",
         "k=v empty="},
        {"empty", "", ""},
        {"not xml", "access_token=t", ""},
        {"cut", "<GoogleAuth><VALUE name=\"access_token\" val=\"t\"/>", ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto values = remote_media::AuthInfo::readTokenDocument (c.text);
        juce::StringArray pairs;
        for (int i = 0; i < values.size(); ++i)
            pairs.add (values.getAllKeys()[i] + "=" + values.getAllValues()[i]);
        EXPECT_EQ (c.values, pairs.joinIntoString (" "));
    }
}

} // namespace sharing_auth_info_test
