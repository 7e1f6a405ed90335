/*
 * Tests the OSC server between its two neighbours: the control centre with a deck that records
 * commands, and the remote clients. Some tests call dispatch directly and look at the resulting
 * commands, others go through queueIncoming or a UDP peer and so through the server's own thread.
 * In the other direction, states posted to the centre must reach the served client. Nothing is
 * dispatched before an alias registry is set, so nearly every test sets one first. Work done on
 * other threads is awaited by polling, or by a ping whose pong marks the point up to which the
 * server has answered.
 */
#include "osc/tests/support/RemoteFixture.h"

#include "control/ControlAction.h"
#include "settings/SettingsManager.h"
#include "datasources/DataSourceRegistry.h"

#include <gtest/gtest.h>

#include <thread>

using osc_testing::message;
using osc_testing::RemoteFixture;
using Types = control::ControlAction::Types;
using Value = control::ControlValue;

namespace
{

// One message and the command it must become. An argument that is not valid means that just the
// type of the command is checked.
struct DispatchCase
{
    const char* name;
    juce::OSCMessage sent;
    int32_t type;
    Value argument;
};

// The "fullVersion" TXT entry has one space between its parts, a version without a stage name included.
TEST (OscServer, TheFullVersionTextHasOneSpaceBetweenItsParts)
{
    for (const auto* stage : {"Beta", ""})
    {
        SCOPED_TRACE (stage);
        // The empty stage is the case at risk: joining "1.4.10", an empty text and the next part
        // with spaces would put two spaces in a row.
        const auto text = osc::Server::fullVersionOf (ProgramVersion (1, 4, 10, stage));
        EXPECT_TRUE (text.startsWith (juce::String ("1.4.10 ") + stage)) << text;
        EXPECT_FALSE (text.contains ("  ")) << text;
    }
}

TEST (OscServer, IncomingMessagesBecomeTheCommandsOfTheirControlKind)
{
    RemoteFixture f;
    f.server->setAliasRegistry (&f.aliases);

    // For the integer control, a second argument "delta=-2" turns the message into an addition and
    // the leading 3 is ignored. This holds for exactly two arguments: with a third one, or with
    // other text, the 3 is set as it stands. A trigger fires for 0 as well as for 1, and a float
    // of 1.5 is limited to 1.0.
    const DispatchCase cases[] = {
        {"logic on", message ("/Mute", 1), Types::setLogic, Value (Value::logicTag, true)},
        {"logic off", message ("/Mute", 0), Types::setLogic, Value (Value::logicTag, false)},
        {"trigger by 1", message ("/Fire", 1), Types::trigger, Value()},
        {"trigger by 0", message ("/Fire", 0), Types::trigger, Value()},
        {"integer delta", message ("/Bank", 3, juce::String ("delta=-2")), Types::addInteger,
         Value (Value::integerTag, -2)},
        {"integer no delta", message ("/Bank", 3, juce::String ("x=1")), Types::setInteger,
         Value (Value::integerTag, 3)},
        {"integer alone", message ("/Bank", 3), Types::setInteger, Value (Value::integerTag, 3)},
        {"integer three arguments", message ("/Bank", 3, juce::String ("delta=1"), 5), Types::setInteger,
         Value (Value::integerTag, 3)},
        {"float clamped", message ("/Gain", 1.5f), Types::setNormal, Value (Value::normalTag, 1.0)},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (f.server->dispatch (c.sent, 1));
        // Taking the commands also empties the deck's record, so each case must find exactly one,
        // its own.
        const auto commands = f.deck.takeCommands();
        ASSERT_EQ (commands.size(), 1u);
        EXPECT_EQ (commands[0].type, c.type);
        EXPECT_EQ (commands[0].source, 0);
        if (c.argument.isValid())
        {
            EXPECT_EQ (commands[0].argument.toString(), c.argument.toString());
        }
    }

    // A scratch gesture: touch from the fourth or the fifth argument, always by position.
    struct ScratchCase
    {
        // These are the fourth and the fifth argument of the scratch message.
        int pitchBend, touch;
        bool touched;
    };
    for (const auto& c : {ScratchCase{1, 0, true}, ScratchCase{0, 1, true}, ScratchCase{0, 0, false}})
    {
        // The second argument is the speed, the third the position and the sixth the time stamp.
        // The position loses its fraction and is not rounded: 7.9 must arrive as 7.0.
        ASSERT_TRUE (f.server->dispatch (message ("/Scratch", 1, 2.0f, 7.9f, c.pitchBend, c.touch, 3.5f), 1));
        const auto commands = f.deck.takeCommands();
        ASSERT_EQ (commands.size(), 1u);
        EXPECT_EQ (commands[0].type, Types::setScratch);
        EXPECT_EQ (commands[0].address.getControlId(), 100u);
        const auto& gesture = commands[0].argument.getScratch();
        EXPECT_TRUE (gesture.usePosition);
        EXPECT_TRUE (gesture.move);
        EXPECT_EQ (gesture.touch, c.touched);
        // Either argument counts as a touch, but the pitch bend follows the fourth one alone.
        EXPECT_EQ (gesture.shouldPitchBend, c.pitchBend > 0);
        EXPECT_EQ (gesture.position, 7.0);
        EXPECT_EQ (gesture.speed, 2.0);
        EXPECT_EQ (gesture.timeStamp, 3.5);
    }

    // Short gestures, unknown aliases with integers, other tags and empty messages perform nothing.
    for (const auto& m : {message ("/Scratch", 1, 2.0f, 3), message ("/Unknown", 1), message ("/Mute"),
                          message ("/neededCommands", juce::String ("Mute"))})
        EXPECT_TRUE (f.server->dispatch (m, 1));
    // The dispatches above returned true all the same: the result says that the message was dealt
    // with, not that a command came of it.
    EXPECT_TRUE (f.deck.takeCommands().empty());
}

TEST (OscServer, MessagesSentBeforeTheAliasRegistryRunAfterItInOrder)
{
    RemoteFixture f;
    // Without the alias registry dispatch reports false, and does so even for a message with no
    // arguments that would perform nothing anyway.
    EXPECT_FALSE (f.server->dispatch (message ("/Mute", 1), 1));
    EXPECT_FALSE (f.server->dispatch (message ("/Mute"), 1));

    // Starting without a registry is only a request: the server does not run yet, but it keeps
    // what is queued meanwhile.
    f.server->start();
    f.server->queueIncoming (message ("/Bank", 4), 1);
    f.server->queueIncoming (message ("/Mute", 1), 1);
    f.server->queueIncoming (message ("/Fire", 0), 1);
    EXPECT_FALSE (f.server->isRunning());

    // Setting the registry carries out the start asked for earlier and lets the waiting messages
    // through.
    f.server->setAliasRegistry (&f.aliases);
    EXPECT_TRUE (f.server->isRunning());

    std::vector<osc_testing::RemoteDeck::Command> seen;
    ASSERT_TRUE (testing_support::waitUntil (
        [&]
        {
            // The commands may turn up over several polls, so they are gathered until all three
            // are there. Each has a type of its own, which makes their order visible.
            for (auto& c : f.deck.takeCommands())
                seen.push_back (c);
            return seen.size() >= 3;
        }));
    EXPECT_EQ (seen[0].type, Types::setInteger);
    EXPECT_EQ (seen[1].type, Types::setLogic);
    EXPECT_EQ (seen[2].type, Types::trigger);
}

TEST (OscServer, TheRemoteRunsWhileItsSettingIsOnOnceTheAliasRegistryIsThere)
{
    RemoteFixture f;
    settings::SettingsManager manager;
    // The setting is found by its declared name; the number 5 is just the key under which this
    // test changes it.
    settings::Setting enabled (5);
    enabled.declare (osc::Server::enabledSettingName, settings::PropertyValue (false));
    manager.addSetting (enabled);

    f.server->followSetting (&manager);
    // The setting alone is not enough: with no registry the server stays stopped, and it starts as
    // soon as the registry arrives.
    manager.setValue (5, settings::PropertyValue (true));
    EXPECT_FALSE (f.server->isRunning());

    f.server->setAliasRegistry (&f.aliases);
    EXPECT_TRUE (f.server->isRunning());
    manager.setValue (5, settings::PropertyValue (false));
    EXPECT_FALSE (f.server->isRunning());
    manager.setValue (5, settings::PropertyValue (true));
    EXPECT_TRUE (f.server->isRunning());

    // Ends the following while the manager still exists, since it is destroyed before the fixture.
    // The server keeps its present state, so the later change to false no longer stops it.
    f.server->followSetting (nullptr);
    manager.setValue (5, settings::PropertyValue (false));
    EXPECT_TRUE (f.server->isRunning());
}

TEST (OscServer, AnIntegerForADataUriSelectsOnlyAListedRegisteredSource)
{
    RemoteFixture f;
    f.server->setAliasRegistry (&f.aliases);

    maquillage::DataSource listed ("data://oscListed", 0, 0);
    maquillage::DataSource unlisted ("data://oscUnlisted", 0, 0);
    for (auto* source : {&listed, &unlisted})
    {
        // Three items make the indexes 0 to 2 valid, so the selections sent below are in range for
        // both sources.
        for (auto name : {"a", "b", "c"})
        {
            juce::PropertySet entry;
            entry.setValue ("default", name);
            source->addItem (entry, false);
        }
        maquillage::DataSourceRegistry::getInstance().registerDataSource (source, false);
    }

    f.server->dispatch (message ("/neededDatasources", juce::String ("data://oscListed")), 1);
    // The new list takes effect through the message loop, so it is drained before the first
    // selection is sent.
    testing_support::drainMessages();

    // The address is a slash followed by the source's URI, and the integer is the index of the
    // item to select.
    f.server->dispatch (message ("/data://oscListed", 2), 1);
    f.server->dispatch (message ("/data://oscUnlisted", 1), 1);
    EXPECT_TRUE (listed.isSelected (2));
    EXPECT_FALSE (unlisted.isSelected (1));
    EXPECT_TRUE (f.deck.takeCommands().empty());

    // The sources are local and destroyed before the fixture, so the server goes first and the
    // registry then gives up their addresses.
    osc::Server::deleteInstance();
    for (auto* source : {&listed, &unlisted})
        maquillage::DataSourceRegistry::getInstance().unregisterDataSource (source);
}

// A client's list of data sources is bounded, and the names it drops leave no placeholder behind; a
// placeholder someone else asked for stays.
TEST (OscServer, AClientsDataSourceListIsBoundedAndLeavesNothingBehind)
{
    RemoteFixture f;
    f.server->setAliasRegistry (&f.aliases);
    auto& registry = maquillage::DataSourceRegistry::getInstance();
    // Asking for an unknown URI creates a placeholder. It is made before the count is taken, so it
    // is part of the starting number.
    auto* kept = registry.getDataSource ("data://oscKeptElsewhere");
    const auto before = registry.getNumDataSources();

    juce::StringArray flood;
    for (int i = 0; i < 20000; ++i)
        flood.add ("data://oscFlood" + juce::String (i));

    // The whole list travels as one comma-separated string argument.
    f.server->dispatch (message ("/neededDatasources", flood.joinIntoString (",")), 1);
    testing_support::drainMessages();
    EXPECT_LE (registry.getNumDataSources(), before + (int)osc::Server::maxNeededDatasources);

    // A new list replaces the old one. Of the three names, the first needs a placeholder, the
    // second already has one and the third is no data URI, so the count ends one above the start.
    f.server->dispatch (
        message ("/neededDatasources", juce::String ("data://oscFlood0,data://oscKeptElsewhere,notData")), 1);
    testing_support::drainMessages();
    EXPECT_EQ (registry.getNumDataSources(), before + 1);

    f.server->dispatch (message ("/neededDatasources", juce::String()), 1);
    testing_support::drainMessages();
    EXPECT_EQ (registry.getNumDataSources(), before);
    // Getting the same pointer shows that the placeholder survived and was not deleted and made
    // anew. The count is checked first, because this look-up could itself add a source.
    EXPECT_EQ (registry.getDataSource ("data://oscKeptElsewhere"), kept);
    osc::Server::deleteInstance();
}

TEST (OscServer, ClientsAreKnownByHostAndPortAndOnlyTheBestOneIsServed)
{
    RemoteFixture f;
    f.server->setAliasRegistry (&f.aliases);
    ASSERT_TRUE (f.server->start());

    // A service type the server does not know is refused before it can count as a client.
    EXPECT_FALSE (f.server->addClient ("127.0.0.1", 40001, "odd", "_other._udp."));
    ASSERT_TRUE (f.server->addClient ("127.0.0.1", 40002, "tcp", osc::Server::tcpServiceType));
    EXPECT_TRUE (f.server->addClient ("127.0.0.1", 40003, "udp", osc::Server::udpServiceType));
    // Neither the new name nor the known type matters here: host and port are already taken.
    EXPECT_FALSE (f.server->addClient ("127.0.0.1", 40003, "udp again", osc::Server::udpServiceType));
    // Clients that are waiting count as well as the one being served.
    EXPECT_EQ (f.server->getClientCount(), 2);

    // UDP is served before TCP; a second UDP peer waits while the first is served.
    EXPECT_TRUE (f.server->isClientConnected ("127.0.0.1", 40003));
    EXPECT_FALSE (f.server->isClientConnected ("127.0.0.1", 40002));
    EXPECT_TRUE (f.server->addClient ("127.0.0.1", 40004, "udp two", osc::Server::udpServiceType));
    EXPECT_FALSE (f.server->isClientConnected ("127.0.0.1", 40004));

    // Removing the served client passes the service on at once. The waiting UDP client gets it,
    // though the TCP one was added earlier.
    EXPECT_TRUE (f.server->removeClient ("127.0.0.1", 40003));
    EXPECT_FALSE (f.server->removeClient ("127.0.0.1", 40003));
    EXPECT_TRUE (f.server->isClientConnected ("127.0.0.1", 40004));

    // A lower number is served first: USB before UDP before TCP.
    EXPECT_LT (osc::Server::servicePriority (osc::Server::usbServiceType),
               osc::Server::servicePriority (osc::Server::udpServiceType));
    EXPECT_LT (osc::Server::servicePriority (osc::Server::udpServiceType),
               osc::Server::servicePriority (osc::Server::tcpServiceType));

    f.server->stop();
    EXPECT_EQ (f.server->getClientCount(), 0);
    // Stopping forgets the clients, waiting ones included, so there is nothing left to remove.
    EXPECT_FALSE (f.server->removeClient ("127.0.0.1", 40004));
}

// A client that a discovery finds while the remote stops is not added: the discoveries go first, so that
// no late answer opens the ports again with the remote off. One found before the stop is served.
TEST (OscServer, AClientFoundWhileTheRemoteStopsIsNotAdded)
{
    RemoteFixture f;
    f.server->setAliasRegistry (&f.aliases);
    ASSERT_TRUE (f.server->start());
    // This reports a client as a discovery would, and shows that the same call does add one while
    // the server runs.
    ASSERT_TRUE (f.server->reportClientFound ("127.0.0.1", 40011, "early", osc::Server::udpServiceType));
    EXPECT_TRUE (f.server->isClientConnected ("127.0.0.1", 40011));

    // The hook runs in the middle of stop, which places the late report at the critical moment
    // without relying on thread timing.
    f.server->setStopHook (
        [&] { f.server->reportClientFound ("127.0.0.1", 40012, "late", osc::Server::udpServiceType); });
    f.server->stop();
    // The hook captures the fixture by reference, so it is taken out as soon as the stop has used
    // it.
    f.server->setStopHook ({});
    EXPECT_EQ (0, f.server->getClientCount());
    EXPECT_FALSE (f.server->isClientConnected ("127.0.0.1", 40012));
    EXPECT_FALSE (f.server->removeClient ("127.0.0.1", 40012)) << "no client was left behind";
}

// A started server with one UDP client on 127.0.0.1 that listed the deck's aliases.
struct FeedbackFixture : RemoteFixture
{
    FeedbackFixture()
    {
        server->setAliasRegistry (&aliases);
        server->start();
        // The list is sent before the client exists, so the full state that greets the client
        // already covers these aliases.
        server->dispatch (message ("/neededCommands", juce::String ("Mute,Gain,Bank,Fire")), 0);
        server->addClient ("127.0.0.1", peer.port, "peer", osc::Server::udpServiceType);

        // The new client hears the full state first; the tests start once it has.
        juce::StringArray initial;
        // Three addresses are awaited for four aliases, because a trigger such as Fire has no
        // state to send. Repeats of an address are not counted, and the loop gives up when no
        // further message comes.
        while (initial.size() < 3)
        {
            const auto m = peer.next();
            if (!m)
                break;
            initial.addIfNotAlreadyThere (m->getAddressPattern().toString());
        }
        EXPECT_EQ (initial.size(), 3);
        // Registered last, so that the centre calls it after the server; post relies on this
        // order.
        centre.addStateChangeListener (&delivered);
    }

    // The listener is a member, so it must leave the centre before it is destroyed.
    ~FeedbackFixture() { centre.removeStateChangeListener (&delivered); }

    // Posts the state and returns once the centre has handed it to the server (and everything posted
    // before it).
    void post (const control::ControlAddress& address, const Value& value)
    {
        const control::ControlState state (address, value);
        centre.postState (state);
        EXPECT_TRUE (
            testing_support::waitUntilWithoutMessageLoop ([&] { return delivered.take (state.toString()); }));
    }

    // Listens after the server, so a state it has seen the server has seen.
    struct Delivered : control::StateChangeListener
    {
        void stateChanged (const control::ControlState& state) override
        {
            // The centre calls this on another thread than the one waiting in post, hence the
            // lock.
            const std::lock_guard held (lock);
            texts.add (state.toString());
        }
        bool take (const juce::String& text)
        {
            const std::lock_guard held (lock);
            const auto found = texts.contains (text);
            // Clearing everything on a match makes each post wait for its own delivery: when 0.5
            // is posted twice, the text of the first cannot satisfy the second.
            if (found)
                texts.clear();
            return found;
        }
        std::mutex lock;
        juce::StringArray texts;
    } delivered;

    osc_testing::UdpPeer peer;
};

// Writes each message as its address followed by "tag:value" for each argument, as in "/Gain
// f:0.5". A message without arguments is the bare address, and a blob shows its tag with no value.
juce::StringArray textsOf (const std::vector<juce::OSCMessage>& messages)
{
    juce::StringArray texts;
    for (const auto& m : messages)
    {
        auto text = m.getAddressPattern().toString();
        for (const auto& a : m)
            text << " " << juce::String::charToString ((juce::juce_wchar)a.getType()) << ":"
                 << (a.isInt32()     ? juce::String (a.getInt32())
                     : a.isFloat32() ? juce::String (a.getFloat32())
                     : a.isString()  ? a.getString()
                                     : juce::String());
        texts.add (text);
    }
    return texts;
}

TEST (OscServer, StateChangesReachTheClientByKindWithoutRepeatsOrEchoes)
{
    FeedbackFixture f;

    f.post (f.deck.normal, Value (Value::normalTag, 0.5));
    f.post (f.deck.logic, Value (Value::logicTag, true));
    f.post (f.deck.integer, Value (Value::integerTag, 9));
    f.post (f.deck.trigger, Value (Value::triggerTag));
    // The scratch alias is not in the fixture's list, so this fifth state adds nothing to the four
    // messages expected.
    f.post (f.deck.scratch, Value (Value::scratchTag));
    // Each call uses a new word, since a repeated ping is not answered and the wait for its pong
    // would not end as intended.
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("kinds")),
               juce::StringArray ("/Gain f:0.5", "/Mute i:1", "/Bank i:9", "/Fire"));

    // The same float again is not sent; after "commandStatus" it is.
    f.post (f.deck.normal, Value (Value::normalTag, 0.5));
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("same")), juce::StringArray());
    // The centre re-sends the deck's own values on "commandStatus": the deck holds what was posted.
    f.deck.setGain (0.5);
    f.peer.send (message ("/commandStatus", juce::String()));
    // The centre's re-sending may come before or after the change posted here; either sends it once.
    auto again = textsOf (f.peer.messagesBeforePong ("status"));
    testing_support::drainMessages();
    f.post (f.deck.normal, Value (Value::normalTag, 0.5));
    // Both batches are joined before the check, because the value may have gone out in either of
    // them.
    again.addArray (textsOf (f.peer.messagesBeforePong ("again")));
    EXPECT_TRUE (again.contains ("/Gain f:0.5")) << again.joinIntoString (", ");

    // The client's own change is not echoed back to it.
    f.peer.send (message ("/Mute", 0));
    // The result does not matter; the pong shows that the server has handled the client's change
    // before the same value is posted as a state.
    f.peer.messagesBeforePong ("own");
    f.post (f.deck.logic, Value (Value::logicTag, false));
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("echo")), juce::StringArray());

    // A repeated ping gets no second pong until "fullStatus".
    f.peer.send (message ("/ping", juce::String ("hello")));
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("hello")), juce::StringArray());
    // A pong to this repeated "hello" would come before the one for "after" and so show up in the
    // list.
    f.peer.send (message ("/ping", juce::String ("hello")));
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("after")), juce::StringArray());
    // The full status makes the server forget the last ping, so the same word is answered again.
    f.peer.send (message ("/fullStatus", juce::String()));
    f.peer.send (message ("/ping", juce::String ("hello")));
    EXPECT_TRUE (f.peer.next().has_value());
}

TEST (OscServer, AnAliasThatCannotBeAnAddressIsSkippedAndDeliveryGoesOn)
{
    FeedbackFixture f;
    const control::ControlAddress unsendable (control::ControlAddress::controlTag, 7, 1, 50);
    // An OSC address may hold neither a space nor "#", so no message can be built for this alias.
    f.aliases.addAlias ("Bad Gain#", unsendable);
    f.peer.send (message ("/neededCommands", juce::String ("Gain,Bad Gain#")));
    f.peer.messagesBeforePong ("listed");

    // Two different values make the server try the bad alias twice, so neither attempt can be
    // dismissed as a repeat. The good state after them shows that delivery went on.
    for (auto value : {0.25, 0.5})
        f.server->stateChanged (control::ControlState (unsendable, Value (Value::normalTag, value)));
    f.server->stateChanged (control::ControlState (f.deck.normal, Value (Value::normalTag, 0.75)));
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("skipped")), juce::StringArray ("/Gain f:0.75"));
}

TEST (OscServer, ChangesWaitingForABusyThreadLeaveAsTheLastValueOnce)
{
    FeedbackFixture f;
    // The deck now blocks inside the next trigger, which keeps the server's thread busy while
    // states pile up.
    f.deck.holdTriggers (true);
    f.peer.send (message ("/Fire", 1));
    // The changes must not be posted before the thread is really held, or some would leave on
    // their own.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return f.deck.isHeld(); }));

    std::atomic<int> delivered{0};
    struct Counter : control::StateChangeListener
    {
        explicit Counter (std::atomic<int>& n) : count (n) {}
        void stateChanged (const control::ControlState&) override { ++count; }
        std::atomic<int>& count;
    } counter{delivered};
    f.centre.addStateChangeListener (&counter);

    // Ten states from 0.1 to 1.0 reach the server while its thread cannot send.
    for (int i = 1; i <= 10; ++i)
        f.post (f.deck.normal, Value (Value::normalTag, i / 10.0));
    ASSERT_TRUE (testing_support::waitUntil ([&] { return delivered >= 10; }));
    // The counter is a local object, so it leaves the centre before it goes out of scope.
    f.centre.removeStateChangeListener (&counter);

    f.deck.holdTriggers (false);
    // Just the last value is sent, and once: the nine before it were replaced while they waited.
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("busy")), juce::StringArray ("/Gain f:1"));
}

TEST (OscServer, ProducersOnFiveThreadsLoseNothing)
{
    FeedbackFixture f;
    // Five threads of 200 make 1000 commands. The values t * 200 + i run from 0 to 999 without
    // repeats, and the gain states use the same numbers divided by 1000.
    constexpr int perThread = 200;
    std::vector<std::thread> producers;

    // Commands arrive from transports while states leave towards the client, all at once.
    for (int t = 0; t < 5; ++t)
        producers.emplace_back (
            [&f, t]
            {
                for (int i = 0; i < perThread; ++i)
                {
                    f.server->queueIncoming (message ("/Bank", t * perThread + i), 1);
                    f.server->stateChanged (control::ControlState (
                        f.deck.normal,
                        Value (Value::normalTag, (double)(t * perThread + i) / (5.0 * perThread))));
                }
            });
    for (auto& p : producers)
        p.join();

    // The deck hands over what has arrived so far, so the batches are added up across polls.
    size_t performed = 0;
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            performed += f.deck.takeCommands().size();
            return performed >= 5 * perThread;
        }));
    // The wait ends at 1000 or more; the exact comparison also catches a command performed twice.
    EXPECT_EQ (performed, (size_t)(5 * perThread));
    // The states have no fixed count, since waiting ones may merge. The pong shows that the
    // sending side still works after the rush.
    f.peer.messagesBeforePong ("drained");
}

TEST (OscServer, StopWaitsForTheCommandInHandInsteadOfKillingTheThread)
{
    RemoteFixture f;
    f.server->setAliasRegistry (&f.aliases);
    f.server->start();
    f.deck.holdTriggers (true);
    f.server->queueIncoming (message ("/Fire", 1), 1);
    ASSERT_TRUE (testing_support::waitUntil ([&] { return f.deck.isHeld(); }));

    std::atomic<bool> stopped{false};
    // The stop blocks until the trigger ends, so it needs a thread of its own: this one has to
    // release the trigger.
    std::thread stopper (
        [&]
        {
            f.server->stop();
            stopped = true;
        });

    // Longer than any kill time-out: the stop is still waiting for the trigger to finish.
    EXPECT_FALSE (testing_support::waitUntilWithoutMessageLoop ([&] { return stopped.load(); },
                                                                std::chrono::milliseconds (1500)));
    f.deck.holdTriggers (false);
    // Joining comes after the release, as the other order would wait for ever.
    stopper.join();
    EXPECT_TRUE (stopped);
    EXPECT_FALSE (f.server->isRunning());
}

TEST (OscServer, AListedSourceIsSentToTheClientOnceItRegisters)
{
    FeedbackFixture f;
    f.peer.send (message ("/neededDatasources", juce::String ("data://oscLater")));
    // Listing a source that is not registered yet sends nothing, so the message received further
    // down can only come from the registration.
    EXPECT_EQ (textsOf (f.peer.messagesBeforePong ("listed")), juce::StringArray());

    maquillage::DataSource later ("data://oscLater", 0, 0);
    juce::PropertySet entry;
    entry.setValue ("default", "only");
    later.addItem (entry, false);
    maquillage::DataSourceRegistry::getInstance().registerDataSource (&later, false);

    const auto received = f.peer.next();
    ASSERT_TRUE (received.has_value());
    EXPECT_EQ (received->getAddressPattern().toString(), "/data://oscLater");
    // The source travels as its XML text in the first argument, under the same slash and URI
    // address that a client uses to select an item.
    EXPECT_EQ ((*received)[0].getString(), later.toXmlText (false, false));

    // The source is declared after the fixture and so destroyed before it; the server must be gone
    // by then.
    osc::Server::deleteInstance();
    maquillage::DataSourceRegistry::getInstance().unregisterDataSource (&later);
}

} // namespace
