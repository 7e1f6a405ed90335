/*
 * Checks the life cycle of the Osc and osc::Server singletons and the order in which the server
 * tells its listeners of changes. Setting the alias registry creates the server if needed and lets
 * a start asked for earlier go ahead. ServerWatcher objects write into one shared log, so the
 * tests can compare the order across several listeners. The singletons outlive a test body, so the
 * fixture deletes them after each test.
 */
#include "control/Controllable.h"
#include "engine/session/Osc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Finds no address and ignores every registration; the tests only need an object whose address the
// server can hold as its registry.
class AliasesForOsc : public control::AliasTranslator
{
public:
    bool findAddress (const juce::String&, control::ControlAddress&) const override { return false; }
    juce::String getAlias (const control::ControlAddress&) const override { return {}; }
    void registerControllable (const control::Controllable&) override {}
    void addAlias (const juce::String&, const control::ControlAddress&) override {}
    void addSynonym (const juce::String&, const juce::String&) override {}
    void registrationFinished() override {}
    void clear() override {}
    void getRandomAddress (control::ControlAddress&) const override {}
};

// Records what the server tells it, in order, tagged with its own name.
class ServerWatcher : public osc::Server::ServerListener
{
public:
    ServerWatcher (std::vector<std::string>& sharedLog, std::string watcherName)
        : log (sharedLog), name (std::move (watcherName))
    {
    }

    void serverStarted() override { log.push_back (name + " started"); }
    void serverStopped() override { log.push_back (name + " stopped"); }
    void clientCountChanged (int count) override
    {
        log.push_back (name + " clients " + std::to_string (count));
    }

    // A reference, so that several watchers append to one list and their relative order can be
    // read from it.
    std::vector<std::string>& log;
    const std::string name;
};

class OscTest : public ::testing::Test
{
protected:
    // Runs before the fixture's members are destroyed, so the server is gone before the registry
    // it points to. It also gives the next test the empty start that the first test asserts.
    void TearDown() override { torvane_engine::deleteOscInstances(); }

    AliasesForOsc aliases;
    std::vector<std::string> log;
};

TEST_F (OscTest, TheAliasRegistryBringsTheServerAndTheOscJoinsItsListeners)
{
    ASSERT_EQ (osc::Server::getInstanceWithoutCreating(), nullptr);

    torvane_engine::setOscAliasRegistry (&aliases);
    auto* server = osc::Server::getInstanceWithoutCreating();
    ASSERT_NE (server, nullptr);
    EXPECT_EQ (server->getAliasRegistry(), &aliases);

    auto& listener = torvane_engine::Osc::getInstance();
    EXPECT_TRUE (server->isServerListener (&listener));
    EXPECT_EQ (&torvane_engine::Osc::getInstance(), &listener);

    // Every addition tells each listener, newest first, the state and then the client count.
    ServerWatcher first (log, "first");
    server->addServerListener (&first);
    ServerWatcher second (log, "second");
    server->addServerListener (&second);
    EXPECT_EQ (log, (std::vector<std::string>{"first stopped", "first clients 0", "second stopped",
                                              "second clients 0", "first stopped", "first clients 0"}));

    log.clear();
    // The count goes to the newest listener first. Removing a watcher tells nobody, and adding one
    // that is already listed repeats the state to it once without listing it twice.
    server->setClientCount (3);
    server->removeServerListener (&second);
    server->addServerListener (&first);
    EXPECT_EQ (log, (std::vector<std::string>{"second clients 3", "first clients 3", "first stopped",
                                              "first clients 3"}));
    // The watcher is a local object and the server lives until TearDown, so it has to leave the
    // list here.
    server->removeServerListener (&first);
}

TEST_F (OscTest, AStartWaitsForTheAliasRegistryAndAStopClearsTheClients)
{
    auto& server = osc::Server::getInstance();
    ServerWatcher watcher (log, "w");
    server.addServerListener (&watcher);
    log.clear();

    // Without a registry the start is only remembered: nothing runs and no listener hears of it.
    // Setting the registry below starts the server without a second call.
    server.start();
    EXPECT_FALSE (server.isRunning());
    EXPECT_TRUE (log.empty());

    torvane_engine::setOscAliasRegistry (&aliases);
    EXPECT_TRUE (server.isRunning());
    server.setClientCount (2);
    server.stop();
    EXPECT_FALSE (server.isRunning());
    EXPECT_EQ (server.getClientCount(), 0);
    // The stop reports the count going from 2 to 0 before it reports the stopped state.
    EXPECT_EQ (log, (std::vector<std::string>{"w started", "w clients 2", "w clients 0", "w stopped"}));
    server.removeServerListener (&watcher);
}

TEST_F (OscTest, ShutDownDeletesTheOscThenTheServerWithoutCreatingItAgain)
{
    torvane_engine::setOscAliasRegistry (&aliases);
    torvane_engine::Osc::getInstance();

    torvane_engine::deleteOscInstances();
    EXPECT_EQ (torvane_engine::Osc::getInstanceWithoutCreating(), nullptr);
    EXPECT_EQ (osc::Server::getInstanceWithoutCreating(), nullptr);

    // The other order too: the Osc leaving after the server does not bring the server back.
    torvane_engine::Osc::getInstance();
    osc::Server::deleteInstance();
    torvane_engine::Osc::deleteInstance();
    EXPECT_EQ (osc::Server::getInstanceWithoutCreating(), nullptr);
}

} // namespace
