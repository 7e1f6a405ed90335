/*
 * Gives remote-control tests a control centre, a deck to control, the OSC server and a UDP peer
 * that talks to it. The peer encodes a message and sends it to the server's port; the commands
 * that reach the deck are recorded in applyCommand and then passed on to the base class. The
 * command list and the trigger flags share one mutex, so a test can read them while another thread
 * performs commands. The server has to be deleted while deck, centre and aliases still exist,
 * which the fixture's destructor sees to.
 */
#pragma once

#include "osc/PacketCodec.h"
#include "osc/Server.h"

#include "control/ControlCenter.h"
#include "control/ControlCommand.h"
#include "control/ControlInfo.h"
#include "control/ControlState.h"
#include "control/Controlled.h"
#include "control/InputControl.h"
#include "control/MethodValueControl.h"
#include "control/TriggerMethodInputControl.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace osc_testing
{

/** Aliases by a plain map, both ways. */
class MapAliases : public control::AliasTranslator
{
public:
    // Leaves the address as it was when the alias is unknown, so the result has to be looked at
    // first.
    bool findAddress (const juce::String& alias, control::ControlAddress& address) const override
    {
        const auto found = addresses.find (alias);
        if (found == addresses.end())
            return false;
        address = found->second;
        return true;
    }

    juce::String getAlias (const control::ControlAddress& address) const override
    {
        // The map is keyed by alias, so this direction is a linear search. Of several aliases for
        // one address the first in key order is returned: with "Left" and "Deck" both added,
        // "Deck" is the answer.
        for (const auto& [alias, known] : addresses)
            if (known == address)
                return alias;
        return {};
    }

    void registerControllable (const control::Controllable&) override {}
    void addAlias (const juce::String& alias, const control::ControlAddress& address) override
    {
        // An alias added twice keeps the later address.
        addresses[alias] = address;
    }
    void addSynonym (const juce::String&, const juce::String&) override {}
    void registrationFinished() override {}
    void clear() override { addresses.clear(); }
    void getRandomAddress (control::ControlAddress&) const override {}

    std::map<juce::String, control::ControlAddress> addresses;
};

/** A scratch input that takes whatever it is given. */
class ScratchInput : public control::InputControl
{
public:
    // Control is a virtual base, so this most derived class has to initialise it itself; the kind
    // is given to both bases and must be the same.
    ScratchInput()
        : Control (control::ControlValue::Kind::scratch), InputControl (control::ControlValue::Kind::scratch)
    {
    }
    void setValue (const control::ControlValue&) override {}
};

/** An engine object with one control of each kind the remote reaches; it records every command it is
    handed, and its trigger can hold the performing thread until released. */
class RemoteDeck : public control::Controlled
{
public:
    struct Command
    {
        control::ControlAddress address;
        int32_t type;
        control::ControlValue argument;
        int32_t source;
    };

    RemoteDeck()
    {
        using Direction = control::ControlInfo::Direction;
        setAddress (7, 1, "Deck");
        trigger = addControl (new control::TriggerMethodInputControl<RemoteDeck> (this, &RemoteDeck::fire), 1,
                              "Fire", "", Direction::in);
        logic = addControl (new control::LogicMethodValueControl<RemoteDeck> (this, &RemoteDeck::getMute,
                                                                              &RemoteDeck::setMute),
                            2, "Mute", "", Direction::inOut);
        integer = addControl (new control::IntegerMethodValueControl<RemoteDeck> (this, &RemoteDeck::getBank,
                                                                                  &RemoteDeck::setBank),
                              3, "Bank", "", Direction::inOut);
        normal = addControl (new control::NormalMethodValueControl<RemoteDeck> (this, &RemoteDeck::getGain,
                                                                                &RemoteDeck::setGain),
                             4, "Gain", "", Direction::inOut);
        scratch = addControl (new ScratchInput(), 5, "Scratch", "", Direction::in);
        // This control's address is not kept and RemoteFixture gives it no alias, unlike the five
        // above.
        addControl (new ScratchInput(), 100, "Scratching", "", Direction::in);
    }

    bool applyCommand (const control::ControlCommand& command, const control::Modifiers& modifiers) override
    {
        {
            // The lock is held for the recording only. The base call below may end in fire(),
            // which takes the same non-recursive mutex and would deadlock if it were still held
            // here.
            const std::lock_guard held (lock);
            commands.push_back ({command.getAddress(), command.getAction().getType(),
                                 command.getAction().getArgument(), command.getAction().getSource()});
        }
        return Controlled::applyCommand (command, modifiers);
    }

    std::vector<Command> takeCommands()
    {
        const std::lock_guard held (lock);
        // Leaves an empty list behind, so the next call returns only what came after this one.
        return std::exchange (commands, {});
    }

    void holdTriggers (bool shouldHold)
    {
        {
            const std::lock_guard held (lock);
            // Changed under the mutex that fire() waits with, so a waiting thread cannot miss the
            // change between testing the flag and going to sleep.
            holding = shouldHold;
        }
        released.notify_all();
    }

    // True only while fire() is waiting: without a hold, fire() sets and clears the flag in one
    // stretch of the lock, so nobody sees it set.
    bool isHeld()
    {
        const std::lock_guard held (lock);
        return inTrigger;
    }

    void fire()
    {
        std::unique_lock held (lock);
        inTrigger = true;
        // Waiting gives the mutex up, so isHeld, takeCommands and holdTriggers still work while
        // the performing thread is stopped here. When nothing is held the condition is met at
        // once.
        released.wait (held, [this] { return !holding; });
        inTrigger = false;
    }

    bool getMute() const { return mute; }
    void setMute (bool value) { mute = value; }
    int getBank() const { return bank; }
    void setBank (int value) { bank = value; }
    double getGain() const { return gain; }
    void setGain (double value) { gain = value; }

    control::ControlAddress trigger, logic, integer, normal, scratch;

private:
    std::mutex lock;
    std::condition_variable released;
    std::vector<Command> commands;
    bool holding = false;
    bool inTrigger = false;
    bool mute = false;
    int bank = 0;
    double gain = 0.0;
};

/** The real control centre with the deck as its root, the aliases of the deck's controls, and the OSC
    server, deleted before the centre. */
struct RemoteFixture
{
    RemoteFixture()
    {
        centre.registerRootControllable (deck);
        aliases.addAlias ("Fire", deck.trigger);
        aliases.addAlias ("Mute", deck.logic);
        aliases.addAlias ("Bank", deck.integer);
        aliases.addAlias ("Gain", deck.normal);
        aliases.addAlias ("Scratch", deck.scratch);
        // Asked for last, when the root and the aliases are already in place.
        server = &osc::Server::getInstance();
    }

    ~RemoteFixture()
    {
        osc::Server::deleteInstance();
        // Runs before the members are destroyed, so messages still queued find deck and centre
        // alive.
        testing_support::drainMessages();
    }

    // Declared before the centre and therefore destroyed after it, as the centre has it registered
    // as a root.
    RemoteDeck deck;
    control::ControlCenter centre;
    MapAliases aliases;
    osc::Server* server = nullptr;
};

/** A message to the address with the arguments. */
template <typename... Args> juce::OSCMessage message (const juce::String& address, Args... args)
{
    juce::OSCMessage m{juce::OSCAddressPattern (address)};
    (m.addArgument (juce::OSCArgument (args)), ...);
    return m;
}

/** A UDP peer on 127.0.0.1: reads what the server sends it and sends to the server's port. */
class UdpPeer
{
public:
    UdpPeer()
    {
        // Port 0 lets the system pick a free port; getBoundPort then tells which one it was.
        socket.bindToPort (0, "127.0.0.1");
        port = socket.getBoundPort();
    }

    void send (const juce::OSCMessage& m)
    {
        const auto packet = osc::encodePacket (m);
        socket.write ("127.0.0.1", osc::Server::udpPort, packet.getData(), (int)packet.getSize());
    }

    /** The next message, within the deadline, running the message loop meanwhile. */
    std::optional<juce::OSCMessage> next()
    {
        std::optional<juce::OSCMessage> got;
        testing_support::waitUntil (
            [&]
            {
                // A zero timeout only polls, so the message loop run by waitUntil is not held up
                // here.
                if (socket.waitUntilReady (true, 0) != 1)
                    return false;
                char buffer[4098];
                const auto n = socket.read (buffer, (int)sizeof (buffer), false);
                // A failed read gives a negative count, which is decoded as an empty packet.
                auto packet = osc::decodePacket (buffer, (size_t)juce::jmax (0, n));
                // A datagram that yields no single message is dropped and the polling goes on
                // until the deadline.
                if (packet.message)
                    got = std::move (packet.message);
                return got.has_value();
            });
        return got;
    }

    /** Sends a ping and returns every message received before its answer. */
    std::vector<juce::OSCMessage> messagesBeforePong (const juce::String& word)
    {
        // The word tells this ping's answer from others: a "/pong" with a different word counts as
        // an ordinary message. Each message waited for gets a deadline of its own.
        send (message ("/ping", word));
        std::vector<juce::OSCMessage> before;
        while (auto m = next())
        {
            if (m->getAddressPattern().toString() == "/pong" && (*m)[0].getString() == word)
                return before;
            before.push_back (*m);
        }
        // Marks the test as failed without ending it; the messages read so far are still returned.
        ADD_FAILURE() << "no pong for " << word;
        return before;
    }

    juce::DatagramSocket socket{false};
    int port = 0;
};

} // namespace osc_testing
