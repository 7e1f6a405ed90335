/*
 * Tests the USB link, its OSC transport and the discovery TXT record by playing the other end of
 * each connection. The link is the side that connects: a test opens a loopback listener on the
 * link's port, or attaches a fake device to the fake hub, and waits for the link to come to it.
 * Bytes then travel in two layers, a typed channel frame outside and, inside type 104, the
 * transport's magic, length and OSC packet. All link tests share one process-wide link, so a
 * fixture waits for the previous channel to end before it registers its listener. Counters of
 * connections and disconnections show when each step has arrived, and a test waits on them before
 * it goes on.
 */
#include "osc/tests/support/RemoteFixture.h"
#include "osc/tests/support/UsbLinkPeer.h"

#include "osc/Discovery.h"
#include "osc/IncomingQueue.h"
#include "osc/PacketCodec.h"
#include "osc/TransportUsb.h"
#include "osc/UsbLinkDelegate.h"

#include "foundation/tests/support/RunTool.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace
{
using namespace osc_testing;
using testing_support::waitUntil;

// The link is made once per process: its fake hub and its port are set up before any test makes it.
struct LinkEnvironment : ::testing::Environment
{
    // Calling this here fixes the order: the hub exists before a test body first asks for the
    // shared link.
    void SetUp() override { linkDaemon(); }
};
// The variable exists so that registration runs during static initialisation, which is before the
// tests are run. GoogleTest takes ownership of the environment, so the plain new has no matching
// delete here.
[[maybe_unused]] const auto* const linkEnvironment =
    ::testing::AddGlobalTestEnvironment (new LinkEnvironment);

// Builds what the transport puts in a type 104 payload: magic, packet size, packet, both numbers
// little-endian. The size counts the packet alone, not the 8 header bytes. The default magic is
// the one the tests give their transports; 0xF2B40003 is also accepted on arrival, as the "/b"
// case below shows.
Bytes usbTransportFrame (const juce::OSCMessage& message, std::uint32_t magic = 0xF2B49E2C)
{
    const auto packet = osc::encodePacket (message);
    Bytes out;
    appendLe32 (out, magic);
    appendLe32 (out, static_cast<std::uint32_t> (packet.getSize()));
    const auto* p = static_cast<const std::uint8_t*> (packet.getData());
    out.insert (out.end(), p, p + packet.getSize());
    return out;
}

// The length in front of the text is big-endian, unlike the little-endian fields of
// usbTransportFrame, and counts bytes without a terminator.
Bytes textPayload (const std::string& text)
{
    Bytes out;
    appendBe32 (out, static_cast<std::uint32_t> (text.size()));
    out.insert (out.end(), text.begin(), text.end());
    return out;
}

/** The link with a listener, and nothing open: waits for any channel of an earlier test to end. */
struct LinkFixture
{
    LinkFixture() : link (UsbLinkDelegate::sharedInstance())
    {
        // The link outlives each test, so a channel left from the one before would otherwise be
        // taken for this test's own and upset its counts. The listener is added only afterwards,
        // so events starts from zero without hearing the old channel end.
        EXPECT_TRUE (waitUntil ([this] { return !link->hasOpenChannel(); }));
        link->addListener (&events);
    }

    ~LinkFixture()
    {
        // The listener goes first, then the messages already posted are run. Both happen in the
        // destructor's body, while events and log still exist, because members are destroyed only
        // after it.
        link->removeListener (&events);
        testing_support::drainMessages();
    }

    std::shared_ptr<UsbLinkDelegate> link;
    LinkEvents events;
    testing_support::LogLines log;
};

TEST (UsbLink, ConnectsToALoopbackPeerOnceItListensAndTellsEveryListenerAddedOnTheWay)
{
    LinkFixture f;
    // A condition that is never true turns the waitUntil below into a plain pause of 250 ms, which
    // gives the link time to try the closed port. Its result is ignored for that reason.
    const auto port = UsbLinkDelegate::linkPort.load();
    // Nothing listens yet: the refused attempts are not logged.
    waitUntil ([] { return false; }, std::chrono::milliseconds (250));
    EXPECT_FALSE (f.log.anyNames ("Failed to connect"));
    EXPECT_EQ (f.events.connections, 0);

    // A listener added while the others hear connected is told too.
    struct Adder : LinkEvents
    {
        void connected() override
        {
            LinkEvents::connected();
            // Adds late from inside the callback, while the link is going through its listeners.
            // The flag keeps a later connection from adding it a second time.
            if (!added)
                link->addListener (&late);
            added = true;
        }
        UsbLinkDelegate* link = nullptr;
        LinkEvents late;
        bool added = false;
    } adder;
    adder.link = f.link.get();
    f.link->addListener (&adder);

    LoopbackPeerListener listener (port);
    ASSERT_TRUE (listener.isListening());
    auto* peer = listener.waitForPeer();
    ASSERT_NE (peer, nullptr);
    // Both counts must be exactly 1: late is told of the connection during which it was added, and
    // nobody is told twice.
    ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 1 && adder.late.connections == 1; }));
    EXPECT_TRUE (f.log.anyNames ("Connected to 127.0.0.1:"));

    // Both are locals of this test while the link lives on, so they are taken out before they go
    // out of scope. f.events stays registered to hear the disconnection below.
    f.link->removeListener (&adder);
    f.link->removeListener (&adder.late);
    peer->close();
    ASSERT_TRUE (waitUntil ([&] { return f.events.disconnections == 1; }));
}

TEST (UsbLink, AcceptsItsFrameTypesAndClosesOnAnyOther)
{
    LinkFixture f;
    LoopbackPeerListener listener (UsbLinkDelegate::linkPort);
    auto* peer = listener.waitForPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 1; }));

    // One channel frame carries two transport frames with different magics. The link does not look
    // inside: it hands the payload on whole, and splitting it is the transport's work.
    auto twoMessages = usbTransportFrame (message ("/one", 1));
    const auto second = usbTransportFrame (message ("/two", 2), 0xF2B40003);
    twoMessages.insert (twoMessages.end(), second.begin(), second.end());
    const std::string plist =
        "<?xml version=\"1.0\"?><plist><dict><key>Model</key><string>Pad</string></dict></plist>";

    Bytes stream;
    for (const auto& frame :
         {channelFrame (0, {1, 2}), channelFrame (100, Bytes (plist.begin(), plist.end())),
          channelFrame (101, textPayload ("hello there")), channelFrame (102, {}), channelFrame (103, {}),
          channelFrame (104, twoMessages)})
        stream.insert (stream.end(), frame.begin(), frame.end());
    // Split across writes: the frames wait until whole.
    ASSERT_TRUE (peer->send (Bytes (stream.begin(), stream.begin() + 21)));
    ASSERT_TRUE (peer->send (Bytes (stream.begin() + 21, stream.end())));
    // Six frames were sent but only type 104 reaches the listeners as data. Types 100 and 101 show
    // up in the log, and 0, 102 and 103 are accepted with no data passed on; had one of them been
    // refused, the channel would have ended before the 104 frame.
    ASSERT_TRUE (waitUntil ([&] { return f.events.received.size() == 1; }));
    EXPECT_EQ (f.events.received[0], twoMessages);
    EXPECT_TRUE (f.log.anyNames ("Connected to <?xml"));
    EXPECT_TRUE (
        f.log.anyNames ("[127.0.0.1:" + juce::String (UsbLinkDelegate::linkPort.load()) + "]: hello there"));

    // 105 is the first number past the accepted types. The payload is empty, so the type alone is
    // what ends the channel.
    ASSERT_TRUE (peer->send (channelFrame (105, {})));
    ASSERT_TRUE (peer->waitForEnd());
    ASSERT_TRUE (waitUntil ([&] { return f.events.disconnections == 1; }));
    EXPECT_TRUE (f.log.anyNames ("Unexpected frame of type 105"));

    // The link tries again and the next peer is served.
    ASSERT_NE (listener.waitForPeer (2), nullptr);
    // The same listener and port serve the second connection, so a bad frame costs the peer its
    // channel but does not stop the link from connecting again.
    ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 2; }));
    listener.waitForPeer (2)->close();
    ASSERT_TRUE (waitUntil ([&] { return f.events.disconnections == 2; }));
}

TEST (UsbLink, AFrameOfAnotherVersionOrOverOneMebibyteEndsTheChannel)
{
    struct Case
    {
        const char* name;
        Bytes frame;
    };
    // Each case breaks one rule. The first frame is whole and differs in its version only. The
    // second announces 2 MiB, which is 2097152 bytes, but sends no payload, so the link must end
    // the channel on the header and not wait for bytes that never come.
    const std::vector<Case> cases{{"version 2", channelFrame (104, {1, 2, 3}, 0, 2)},
                                  {"2 MiB announced", channelFrame (104, {}, 0, 1, 2u << 20)}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The fixture and listener are made anew for each case, so the counts start from zero and
        // the fixture waits until the previous case's channel has closed.
        LinkFixture f;
        LoopbackPeerListener listener (UsbLinkDelegate::linkPort);
        auto* peer = listener.waitForPeer();
        ASSERT_NE (peer, nullptr);
        ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 1; }));
        ASSERT_TRUE (peer->send (c.frame));
        ASSERT_TRUE (peer->waitForEnd());
        ASSERT_TRUE (waitUntil ([&] { return f.events.disconnections == 1; }));
        EXPECT_TRUE (f.events.received.empty());
    }
}

// A flood of frames from the peer waits in one bounded queue behind one posted message; the excess is
// dropped and counted, what was queued is delivered, and the channel's end still comes after it.
TEST (UsbLink, AFloodOfFramesPostsOneMessageAndDropsTheExcess)
{
    LinkFixture f;
    LoopbackPeerListener listener (UsbLinkDelegate::linkPort);
    auto* peer = listener.waitForPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 1; }));
    // The queue is shared by the whole process and its counters keep running, so the checks below
    // use differences from values read here. Messages are drained first so that those left from
    // connecting are not counted as part of the flood.
    auto& queue = osc::IncomingQueue::getInstance();
    testing_support::drainMessages();
    const auto drainsBefore = queue.getDrainsPosted();
    const auto droppedBefore = queue.getDropped();

    const auto frame = channelFrame (104, usbTransportFrame (message ("/Fire", 1)));
    const size_t total = 1600; // past the capacity
    Bytes flood;
    for (size_t i = 0; i < total; ++i)
        flood.insert (flood.end(), frame.begin(), frame.end());
    ASSERT_TRUE (peer->send (flood));
    // The message loop must stand still here. If it ran, the posted drain would empty the queue
    // and the number waiting would no longer add up. Waiting plus newly dropped reaches 1600 once
    // the link has read every frame, whatever the capacity is.
    ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
        [&] { return queue.getNumWaiting() + (queue.getDropped() - droppedBefore) == total; }));

    EXPECT_EQ (queue.getDrainsPosted() - drainsBefore, 1u);
    EXPECT_EQ (queue.getNumWaiting(), osc::IncomingQueue::capacity);
    EXPECT_EQ (queue.getDropped() - droppedBefore, total - osc::IncomingQueue::capacity);
    // Now the one posted message runs and delivers everything that waited, so the listener
    // receives exactly the capacity and none of the excess.
    testing_support::drainMessages();
    EXPECT_EQ (f.events.received.size(), osc::IncomingQueue::capacity);
    peer->close();
    ASSERT_TRUE (waitUntil ([&] { return f.events.disconnections == 1; }));
}

TEST (UsbLink, SendsMessagesAsType104FramesAndDropsThemWithoutAChannel)
{
    LinkFixture f;
    const Bytes bytes{9, 8, 7};
    // No channel is open yet, so this message is dropped and not kept for later. It has the same
    // bytes as the one sent after connecting, so only the frame count of 1 below tells the two
    // outcomes apart.
    f.link->sendMessage (bytes.data(), bytes.size());

    LoopbackPeerListener listener (UsbLinkDelegate::linkPort);
    auto* peer = listener.waitForPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 1; }));
    f.link->sendMessage (bytes.data(), bytes.size());
    ASSERT_TRUE (peer->waitForFrames (1));
    const auto frames = peer->takeFrames();
    ASSERT_EQ (frames.size(), 1u);
    EXPECT_EQ (frames[0].type, 104u);
    EXPECT_EQ (frames[0].tag, 0u);
    // The link adds only the channel header. The magic and length belong to the transport, so raw
    // bytes given to sendMessage arrive unchanged.
    EXPECT_EQ (frames[0].payload, bytes);
    peer->close();
    ASSERT_TRUE (waitUntil ([&] { return f.events.disconnections == 1; }));
}

// Only one channel is open at a time, whichever kind came first. The test goes from loopback to
// device and back to loopback, and at each step checks that the waiting side makes no connection.
TEST (UsbLink, ADeviceWaitsForTheLoopbackChannelAndLoopbackWaitsForTheDevice)
{
    LinkFixture f;
    DevicePeer device;
    auto loopback = std::make_unique<LoopbackPeerListener> (UsbLinkDelegate::linkPort);
    auto* local = loopback->waitForPeer();
    ASSERT_NE (local, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 1; }));

    // Attached while the loopback channel is open: the device waits.
    linkDaemon().attach (41, "udid-41", device.connector());
    // A fixed pause, since there is no event for something that must not happen. Without it the
    // check for zero peers could pass before the link had any time to connect.
    waitUntil ([] { return false; }, std::chrono::milliseconds (300));
    EXPECT_EQ (device.peerCount(), 0u);
    EXPECT_FALSE (local->hasEnded());

    // Once it ends, the device's channel opens, and loopback attempts wait in turn.
    local->close();
    auto* remote = device.waitForPeer();
    ASSERT_NE (remote, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return f.events.connections == 2 && f.link->connectedDeviceID() == 41u; }))
        << f.log.getLines().joinIntoString ("\n") << "\nconnections " << f.events.connections;
    EXPECT_TRUE (f.log.anyNames ("Connected to device #41"));
    waitUntil ([] { return false; }, std::chrono::milliseconds (300));
    // peerCount also includes peers that have ended, so 1 is the closed first one. The listener is
    // still open, so a loopback attempt made during the pause would have raised it to 2.
    EXPECT_EQ (loopback->peerCount(), 1u);

    // Detached: its channel closes, the listeners hear it, and loopback attempts resume.
    const auto before = f.events.disconnections;
    linkDaemon().detach (41);
    ASSERT_TRUE (remote->waitForEnd());
    ASSERT_TRUE (
        waitUntil ([&] { return f.events.disconnections >= before + 1 && !f.link->connectedDeviceID(); }))
        << f.log.getLines().joinIntoString ("\n") << "\ndisconnections " << f.events.disconnections;
    // Peers are numbered from 1 over the listener's lifetime, so this is the first loopback
    // connection made since the device left.
    ASSERT_NE (loopback->waitForPeer (2), nullptr);
    ASSERT_TRUE (waitUntil ([&] { return f.link->hasOpenChannel(); }));
    loopback->waitForPeer (2)->close();
    ASSERT_TRUE (waitUntil ([&] { return !f.link->hasOpenChannel(); }));
    loopback.reset();
}

//==============================================================================
/** A transport's owner that keeps what it is told. */
struct RecordingOwner : osc::TransportReceiverOwner
{
    // Keeps the address alone, in order of arrival. That is enough to show which messages came
    // through, how many and in what sequence.
    void messageReceived (const juce::OSCMessage& message) override
    {
        addresses.add (message.getAddressPattern().toString());
    }
    void connectionMade (osc::TransportReceiver*) override { ++made; }
    void connectionLost (osc::TransportReceiver*) override { ++lost; }

    juce::StringArray addresses;
    int made = 0, lost = 0;
};

// Feeds the transport directly, without a link, so that the boundaries of each read are exact. In
// every case that starts with bad data a good "/c" frame follows, which shows that nothing of the
// bad read is left in the buffer to spoil the next one.
TEST (UsbTransport, FramesWhatArrivesAndDropsWhatItCannotFrame)
{
    struct Case
    {
        const char* name;
        std::vector<Bytes> reads;
        juce::StringArray expected;
    };
    auto two = usbTransportFrame (message ("/a", 1));
    const auto b = usbTransportFrame (message ("/b", 2.0f), 0xF2B40003);
    two.insert (two.end(), b.begin(), b.end());
    const auto one = usbTransportFrame (message ("/c", juce::String ("x")));
    // The length is 1048577, one over 1 MiB. The extra byte brings the read to 9, past the rule
    // that discards 8 bytes or fewer, so it is the length check that is reached.
    Bytes tooLong;
    appendLe32 (tooLong, 0xF2B49E2C);
    appendLe32 (tooLong, (1u << 20) + 1);
    tooLong.push_back (0);
    // Magic and length are right and all 4 bytes are there, so framing succeeds and the failure
    // comes from decoding: an OSC packet must start with "/" or "#bundle".
    Bytes malformed;
    appendLe32 (malformed, 0xF2B49E2C);
    appendLe32 (malformed, 4);
    malformed.insert (malformed.end(), {'x', 'y', 'z', 0});
    // The magic is stored low byte first, so this turns 0x2C into 0xD3 and leaves the rest of the
    // frame intact.
    Bytes wrongMagic = one;
    wrongMagic[0] ^= 0xFF;

    // The split at 11 leaves 8 header bytes and 3 of the packet, enough to be kept until the rest
    // arrives. A read of just the 8 header bytes is thrown away instead; had it been kept, the
    // whole frame after it would be read as its packet and "/c" would be lost.
    const std::vector<Case> cases{
        {"two frames in one read, in order", {two}, {"/a", "/b"}},
        {"a frame split across reads",
         {Bytes (one.begin(), one.begin() + 11), Bytes (one.begin() + 11, one.end())},
         {"/c"}},
        {"8 bytes or fewer are discarded", {Bytes (one.begin(), one.begin() + 8), one}, {"/c"}},
        {"a wrong magic empties the buffer", {wrongMagic, one}, {"/c"}},
        {"a length over 1 MiB empties the buffer", {tooLong, one}, {"/c"}},
        {"a malformed packet is dropped", {malformed, one}, {"/c"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        RecordingOwner owner;
        // A new transport for each case, since the buffer carries over from one dataReceived to
        // the next.
        osc::TransportUsb transport (owner, 0xF2B49E2C);
        for (const auto& read : c.reads)
            transport.dataReceived (read.data(), static_cast<int> (read.size()));
        EXPECT_EQ (owner.addresses, c.expected);
    }
}

TEST (UsbTransport, SendsItsMagicAndLengthAndReportsTheLinkToItsOwner)
{
    LinkFixture f;
    RecordingOwner owner;
    osc::TransportUsb transport (owner, 0xF2B49E2C);
    // The transport is both a sender and a receiver, and the casts choose through which side it is
    // asked. Both sides share one state: connecting as sender shows on the receiver, and
    // disconnecting as receiver shows on the sender.
    EXPECT_FALSE (static_cast<osc::TransportSender&> (transport).isConnected());
    EXPECT_TRUE (static_cast<osc::TransportSender&> (transport).connect ("127.0.0.1", -1));
    // True with no peer present. isConnected tells that the transport was switched on, while the
    // coming and going of a peer reach the owner through connectionMade and connectionLost.
    // Sending succeeds in the same way although the message goes nowhere.
    EXPECT_TRUE (static_cast<osc::TransportReceiver&> (transport).isConnected());
    EXPECT_TRUE (transport.send (message ("/ping", juce::String ("none listens"))));

    LoopbackPeerListener listener (UsbLinkDelegate::linkPort);
    auto* peer = listener.waitForPeer();
    ASSERT_NE (peer, nullptr);
    ASSERT_TRUE (waitUntil ([&] { return owner.made == 1; }));
    ASSERT_TRUE (transport.send (message ("/pong", 3)));
    ASSERT_TRUE (peer->waitForFrames (1));
    const auto frames = peer->takeFrames();
    // The first frame is "/pong", so the "/ping" sent before the peer came was dropped, not held
    // back.
    EXPECT_EQ (frames[0].payload, usbTransportFrame (message ("/pong", 3)));
    peer->close();
    ASSERT_TRUE (waitUntil ([&] { return owner.lost == 1; }));
    EXPECT_TRUE (static_cast<osc::TransportReceiver&> (transport).disconnect());
    EXPECT_FALSE (static_cast<osc::TransportSender&> (transport).isConnected());
}

TEST (UsbTransport, TheUsbPeerBecomesTheServedClientWithTheFullStatusAndGoesOnce)
{
    LinkFixture f;
    RemoteFixture r;
    r.server->setAliasRegistry (&r.aliases);
    ASSERT_TRUE (r.server->start());
    // A UDP client is in place first, so the test can see the USB peer take its place and then see
    // it served again when the USB peer goes.
    ASSERT_TRUE (r.server->addClient ("127.0.0.1", 40100, "udp", osc::Server::udpServiceType));

    LoopbackPeerListener listener (UsbLinkDelegate::linkPort);
    auto* peer = listener.waitForPeer();
    ASSERT_NE (peer, nullptr);
    // The USB client is known by the loopback address and port -1, which no UDP client can have,
    // so the two remain distinct although they share the address.
    ASSERT_TRUE (waitUntil ([&] { return r.server->isClientConnected ("127.0.0.1", -1); }));
    EXPECT_FALSE (r.server->isClientConnected ("127.0.0.1", 40100));
    // Refused because the USB peer became a client by connecting; adding it by hand must not make
    // a second entry.
    EXPECT_FALSE (
        r.server->addClient ("127.0.0.1", -1, osc::Server::usbServiceType, osc::Server::usbServiceType));

    // Its messages reach the server and the answers come back over the link.
    peer->send (channelFrame (104, usbTransportFrame (message ("/ping", juce::String ("hello")))));
    ASSERT_TRUE (peer->waitForFrames (1));
    EXPECT_EQ (peer->takeFrames()[0].payload, usbTransportFrame (message ("/pong", juce::String ("hello"))));

    peer->close();
    ASSERT_TRUE (waitUntil (
        [&]
        {
            return !r.server->isClientConnected ("127.0.0.1", -1) &&
                   r.server->isClientConnected ("127.0.0.1", 40100);
        }));
    // Gives any late message about the lost peer time to run. removeClient must then return false,
    // since the entry has already gone with the channel.
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_FALSE (r.server->removeClient ("127.0.0.1", -1));
    r.server->stop();
}

//==============================================================================
TEST (DiscoveryTxtRecord, HoldsTheEntriesInOrderAndEndsAtTheFirstTooLong)
{
    // The helpers write the expected record by hand: each entry is one length byte followed by
    // "key=value", with nothing between entries.
    const auto bytesOf = [] (const juce::MemoryBlock& block)
    {
        const auto* p = static_cast<const std::uint8_t*> (block.getData());
        return Bytes (p, p + block.getSize());
    };
    const auto entry = [] (const std::string& text)
    {
        // The braces make a single element holding the length, not a vector of that many zeros.
        // One byte holds at most 255, so this helper is for shorter texts only.
        Bytes out{static_cast<std::uint8_t> (text.size())};
        out.insert (out.end(), text.begin(), text.end());
        return out;
    };
    const auto join = [] (std::vector<Bytes> parts)
    {
        Bytes out;
        for (const auto& p : parts)
            out.insert (out.end(), p.begin(), p.end());
        return out;
    };

    const auto programEntries =
        osc::Discovery::programTxtEntries ("Selkirt Pro", "1.4.10 (64bits)", "1.4.10 Release (64bits)");
    ASSERT_EQ (programEntries.size(), 6u);
    // The keys are compared by position, because the record keeps the order of its entries.
    const char* keys[] = {"name",         "version",      "fullVersion",
                          "computerName", "fullUserName", "operatingSystemName"};
    for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ (programEntries[i].first, keys[i]);

    // The length byte counts UTF-8 bytes, not characters: this value has 14 characters but 17
    // bytes, so its entry is 13 + 17 = 30 long. The "e" is written as \x65 because a plain one
    // would be read as part of the hex escape before it.
    const auto nonAscii = juce::String::fromUTF8 ("Ren\xc3\xa9\x65 Sj\xc3\xb6str\xc3\xb6m");
    EXPECT_EQ (
        bytesOf (osc::Discovery::buildTxtRecord ({{"name", "Selkirt Pro"}, {"fullUserName", nonAscii}})),
        join ({entry ("name=Selkirt Pro"), entry ("fullUserName=Ren\xc3\xa9\x65 Sj\xc3\xb6str\xc3\xb6m")}));

    // The value alone would fit in a length byte, but "computerName=" adds 13, and 263 is over
    // 255. The "os" entry would fit, yet it is left out too: the record ends at the long entry and
    // does not skip it.
    const juce::String tooLong = juce::String::repeatedString ("x", 250);
    EXPECT_EQ (
        bytesOf (osc::Discovery::buildTxtRecord ({{"name", "A"}, {"computerName", tooLong}, {"os", "B"}})),
        entry ("name=A"));
    // Here the value alone is over 255. Cut down to one byte, 313 would become 57 and give a wrong
    // length, so the entry must be left out.
    const juce::String longerThanAByte = juce::String::repeatedString ("y", 300);
    EXPECT_EQ (bytesOf (osc::Discovery::buildTxtRecord ({{"name", "A"}, {"computerName", longerThanAByte}})),
               entry ("name=A"));
}

// The other side of the test below: a program that makes the link with no device hub running and ends at
// once, while the hub library's monitor thread is still starting.
TEST (UsbLinkChildProcess, DISABLED_MakesTheLinkWithoutAHubAndEnds)
{
    // The DISABLED_ prefix keeps this out of ordinary runs, and the variable also keeps it out
    // when someone runs disabled tests by hand. Only the parent test sets it.
    if (std::getenv ("SELKIRT_USB_LINK_CHILD") == nullptr)
    {
        GTEST_SKIP() << "run by UsbLink.AProgramThatEndsJustAfterMakingTheLinkEndsEveryTime";
    }
    // Away from the test program's fake hub: the system's, which is not running.
    ::unsetenv ("USBMUXD_SOCKET_ADDRESS");
    // There is nothing to expect here: the result is whether the process ends, which the parent
    // judges from outside. The address is cleared first so that the link does not find the fake
    // hub when it is made.
    UsbLinkDelegate::sharedInstance();
}

// Whether the program ends while the monitor thread is starting depends on timing, so one run
// proves little and the test makes 120. The name passed below must match the child test exactly,
// prefix included. Checking passed as well as hung also catches a program that ended by crashing.
TEST (UsbLink, AProgramThatEndsJustAfterMakingTheLinkEndsEveryTime)
{
    const testing_support::ScopedEnvironmentVariable child ("SELKIRT_USB_LINK_CHILD", "1");
    constexpr int kRuns = 120;
    const auto runs = testing_support::runOwnTestInPrograms (
        "UsbLinkChildProcess.DISABLED_MakesTheLinkWithoutAHubAndEnds", kRuns, 8, std::chrono::seconds (30));
    EXPECT_EQ (runs.hung, 0) << "programs that never ended";
    EXPECT_EQ (runs.passed, kRuns);
}

} // namespace
