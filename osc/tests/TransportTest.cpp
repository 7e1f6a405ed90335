#include "osc/IncomingQueue.h"
#include "osc/TransportTcp.h"
#include "osc/TransportUdp.h"
#include "osc/tests/support/RemoteFixture.h"

#include "foundation/tests/support/HangGuard.h"
#include "foundation/tests/support/RunTool.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include <sys/ioctl.h>
#include <sys/socket.h>

using osc_testing::message;
using osc_testing::RemoteFixture;

namespace
{

void putLittleEndian (std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back ((uint8_t)(value >> (8 * i)));
}

// A TCP peer of the transport on 127.0.0.1, speaking frames.
class TcpPeer
{
public:
    bool connect() { return socket.connect ("127.0.0.1", osc::Server::tcpPort, 2000); }

    void sendFrame (const void* payload, size_t size, uint32_t magic = osc::TcpInterprocessConnection::magic)
    {
        std::vector<uint8_t> frame;
        putLittleEndian (frame, magic);
        putLittleEndian (frame, (uint32_t)size);
        const auto* bytes = static_cast<const uint8_t*> (payload);
        frame.insert (frame.end(), bytes, bytes + size);
        // Not JUCE's socket write: the server may end the connection while frames are still going out (a
        // slow machine, a sanitizer), and a write to the closed socket would end the test program by SIGPIPE.
        for (size_t done = 0; done < frame.size();)
        {
            const auto n =
                ::send (socket.getRawSocketHandle(), frame.data() + done, frame.size() - done, MSG_NOSIGNAL);
            if (n <= 0 && errno != EINTR)
                return;
            if (n > 0)
                done += (size_t)n;
        }
    }

    void send (const juce::OSCMessage& m)
    {
        const auto packet = osc::encodePacket (m);
        sendFrame (packet.getData(), packet.getSize());
    }

    /** The next message, or nothing when the connection closed or the deadline passed. */
    std::optional<juce::OSCMessage> next()
    {
        std::optional<juce::OSCMessage> got;
        testing_support::waitUntil (
            [&]
            {
                if (closed || socket.waitUntilReady (true, 0) != 1)
                    return closed;
                uint8_t header[8];
                if (socket.read (header, 8, true) != 8)
                    return closed = true;
                const auto length =
                    (int)(header[4] | (header[5] << 8) | (header[6] << 16) | (header[7] << 24));
                std::vector<uint8_t> payload ((size_t)length);
                if (socket.read (payload.data(), length, true) != length)
                    return closed = true;
                got = osc::decodePacket (payload.data(), payload.size()).message;
                return got.has_value();
            });
        return got;
    }

    /** Pings and waits for the answer; false when it never came. */
    bool pingAnswered (const juce::String& word)
    {
        send (message ("/ping", word));
        while (auto m = next())
            if (m->getAddressPattern().toString() == "/pong" && (*m)[0].getString() == word)
                return true;
        return false;
    }

    bool waitForClose()
    {
        while (next())
        {
        }
        return closed;
    }

    juce::StreamingSocket socket;
    bool closed = false;
};

// A started server whose one client is served over TCP.
struct TcpFixture : RemoteFixture
{
    TcpFixture()
    {
        server->setAliasRegistry (&aliases);
        server->start();
        server->addClient ("127.0.0.1", 40200, "tcp", osc::Server::tcpServiceType);
    }
};

TEST (OscTransportTcp, TwoPeersShareTheClientAndOneLeavingEndsIt)
{
    TcpFixture f;
    TcpPeer first, second;
    ASSERT_TRUE (first.connect());
    first.send (message ("/neededCommands", juce::String ("Mute")));
    ASSERT_TRUE (first.pingAnswered ("one"));
    ASSERT_TRUE (second.connect());
    ASSERT_TRUE (second.pingAnswered ("two"));

    f.centre.postState (
        control::ControlState (f.deck.logic, control::ControlValue (control::ControlValue::logicTag, true)));
    // The full state of the new client (Mute off) may come first.
    for (auto* peer : {&first, &second})
    {
        auto got = peer->next();
        while (got && (got->getAddressPattern().toString() != "/Mute" || (*got)[0].getInt32() != 1))
            got = peer->next();
        EXPECT_TRUE (got.has_value());
    }

    first.socket.close();
    EXPECT_TRUE (second.waitForClose());
    EXPECT_TRUE (testing_support::waitUntil ([&] { return f.server->getClientCount() == 0; }));
}

// With a short send time-out, a peer that stops reading until a send times out part-way loses its
// connection; reading on, it receives only whole frames and then the end of the connection.
TEST (OscTransportTcp, ASendCutShortEndsTheConnectionAfterWholeFrames)
{
    // The send time-out is scaled with the test's deadlines: under a sanitizer the server may still be
    // reading the peer's pings when an unscaled one ends the connection, and closing a socket with unread
    // bytes resets it, which throws away the whole frames the peer has not read yet.
    const auto previous = osc::TcpInterprocessConnection::sendTimeoutMs.exchange (
        (int)testing_support::scaledDeadline (std::chrono::milliseconds (200)).count());
    TcpFixture f;
    TcpPeer peer;
    ASSERT_TRUE (peer.connect());
    ASSERT_TRUE (peer.pingAnswered ("hello"));

    // A small pong first, left unread: it is whole in the peer's buffer before the large ones begin, so a
    // whole frame is there to be read however soon the server's sends then fail (a busy machine may hold
    // its send thread past the time-out in the first large pong).
    peer.send (message ("/ping", juce::String ("first")));
    const auto firstFrame = 8 + (int)osc::encodePacket (message ("/pong", juce::String ("first"))).getSize();
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            int queued = 0;
            return ::ioctl (peer.socket.getRawSocketHandle(), FIONREAD, &queued) == 0 && queued >= firstFrame;
        }));

    // Large pongs, each of a text of its own, until the server's sends to the peer that reads nothing fail.
    const auto filler = juce::String::repeatedString ("x", 200000);
    for (int i = 0; i < 40; ++i)
        peer.send (message ("/ping", juce::String (i) + filler));
    EXPECT_TRUE (testing_support::waitUntil ([&] { return f.server->getClientCount() == 0; },
                                             std::chrono::seconds (30)));

    int wholeFrames = 0;
    bool outOfStep = false, ended = false;
    const auto deadline = juce::Time::getMillisecondCounter() +
                          (juce::uint32)testing_support::scaledDeadline (std::chrono::seconds (30)).count();
    while (!ended && !outOfStep && juce::Time::getMillisecondCounter() < deadline)
    {
        if (peer.socket.waitUntilReady (true, 100) != 1)
            continue;
        uint8_t header[8];
        if (peer.socket.read (header, 8, true) != 8)
        {
            ended = true;
            break;
        }
        const auto word = (uint32_t)(header[0] | (header[1] << 8) | (header[2] << 16) | (header[3] << 24));
        const auto length = (int)(header[4] | (header[5] << 8) | (header[6] << 16) | (header[7] << 24));
        outOfStep = word != osc::TcpInterprocessConnection::magic || length < 0 ||
                    length > osc::TcpInterprocessConnection::maxPayload;
        if (outOfStep)
            break;
        std::vector<uint8_t> payload ((size_t)length);
        if (peer.socket.read (payload.data(), length, true) != length)
            ended = true; // the frame cut short, then the end
        else if (osc::decodePacket (payload.data(), payload.size()).message.has_value())
            ++wholeFrames;
        else
            outOfStep = true;
    }
    EXPECT_FALSE (outOfStep);
    EXPECT_TRUE (ended);
    EXPECT_GT (wholeFrames, 0);
    osc::TcpInterprocessConnection::sendTimeoutMs = previous;
}

// A send waiting on a peer that reads nothing, with a time-out longer than the guard, holds neither the
// server's stop nor the client's removal: each returns, the send fails and its connection ends.
TEST (OscTransportTcp, StoppingOrRemovingEndsASendBlockedOnAPeerThatDoesNotRead)
{
    using Connection = osc::TcpInterprocessConnection;
    const auto previousTimeout = Connection::sendTimeoutMs.exchange (120000);
    // Small buffers on both sides, so that one large pong cannot all leave while the peer reads nothing.
    const auto previousBuffer = Connection::sendBufferBytes.exchange (16384);

    struct Case
    {
        const char* name;
        std::function<void (osc::Server&)> end;
    };
    for (const auto& c : {Case{"stop", [] (osc::Server& s) { s.stop(); }},
                          Case{"removeClient", [] (osc::Server& s) { s.removeClient ("127.0.0.1", 40200); }}})
    {
        SCOPED_TRACE (c.name);
        TcpFixture f;
        TcpPeer peer;
        ASSERT_TRUE (peer.connect());
        const int receiveBuffer = 16384;
        setsockopt (peer.socket.getRawSocketHandle(), SOL_SOCKET, SO_RCVBUF, &receiveBuffer,
                    sizeof (receiveBuffer));
        ASSERT_TRUE (peer.pingAnswered ("hello"));
        const auto cutShort = Connection::sendsCutShort.load();

        peer.send (message ("/ping", juce::String::repeatedString ("x", 900000)));
        ASSERT_TRUE (testing_support::waitUntil ([] { return Connection::sendsWaiting > 0; },
                                                 std::chrono::seconds (30)));
        {
            testing_support::HangGuard guard (30);
            c.end (*f.server);
        }
        EXPECT_GT (Connection::sendsCutShort.load(), cutShort);
        EXPECT_EQ (Connection::sendsWaiting, 0);
        EXPECT_TRUE (peer.waitForClose());
    }
    Connection::sendTimeoutMs = previousTimeout;
    Connection::sendBufferBytes = previousBuffer;
}

TEST (OscTransportTcp, EmptyFramesAndBundlesChangeNothingAndABadFrameEndsTheConnection)
{
    TcpFixture f;
    TcpPeer peer;
    ASSERT_TRUE (peer.connect());

    peer.sendFrame (nullptr, 0);
    const uint8_t bundle[] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
    peer.sendFrame (bundle, sizeof (bundle));
    ASSERT_TRUE (peer.pingAnswered ("kept"));
    EXPECT_TRUE (f.deck.takeCommands().empty());

    struct Case
    {
        const char* name;
        uint32_t magic;
        uint32_t length;
    };
    for (const auto& c : {Case{"wrong magic", 0x12345678, 4},
                          Case{"over a mebibyte", osc::TcpInterprocessConnection::magic, (1u << 20) + 1}})
    {
        SCOPED_TRACE (c.name);
        if (f.server->getClientCount() == 0)
            f.server->addClient ("127.0.0.1", 40200, "tcp", osc::Server::tcpServiceType);
        TcpPeer bad;
        ASSERT_TRUE (bad.connect());
        ASSERT_TRUE (bad.pingAnswered ("before"));
        std::vector<uint8_t> header;
        putLittleEndian (header, c.magic);
        putLittleEndian (header, c.length);
        bad.socket.write (header.data(), (int)header.size());
        EXPECT_TRUE (bad.waitForClose());
        EXPECT_TRUE (testing_support::waitUntil ([&] { return f.server->getClientCount() == 0; }));
    }
}

struct SilentOwner : osc::TransportReceiverOwner
{
    void messageReceived (const juce::OSCMessage&) override {}
    void connectionMade (osc::TransportReceiver*) override {}
    void connectionLost (osc::TransportReceiver*) override {}
};

TEST (OscTransportTcp, ReceiversReportUnconnectedOnceDisconnectedAndStrangersAreClosed)
{
    SilentOwner owner;
    {
        osc::TransportTcp tcp (owner, "127.0.0.1");
        auto& sender = static_cast<osc::TransportSender&> (tcp);
        auto& receiver = static_cast<osc::TransportReceiver&> (tcp);
        ASSERT_TRUE (receiver.connect (osc::Server::tcpPort));
        EXPECT_TRUE (sender.isConnected());
        EXPECT_FALSE (receiver.isConnected());

        TcpPeer peer;
        ASSERT_TRUE (peer.connect());
        ASSERT_TRUE (testing_support::waitUntil ([&] { return receiver.isConnected(); }));
        EXPECT_TRUE (receiver.disconnect());
        EXPECT_FALSE (sender.isConnected());
        EXPECT_FALSE (receiver.isConnected());
    }
    {
        osc::TransportUdpReceiver udp (owner, "127.0.0.1");
        ASSERT_TRUE (udp.connect (osc::Server::udpPort));
        EXPECT_TRUE (udp.isConnected());
        EXPECT_TRUE (udp.disconnect());
        EXPECT_FALSE (udp.isConnected());
    }
    {
        // A transport for another host closes a peer from this one unheard.
        osc::TransportTcp tcp (owner, "127.0.0.9");
        ASSERT_TRUE (static_cast<osc::TransportReceiver&> (tcp).connect (osc::Server::tcpPort));
        TcpPeer stranger;
        ASSERT_TRUE (stranger.connect());
        EXPECT_TRUE (stranger.waitForClose());
        EXPECT_EQ (tcp.getNumConnections(), 0);
    }
}

// A flood of datagrams from the client's host waits in one bounded queue behind one posted message; the
// excess is dropped and counted, and what was queued is delivered.
TEST (OscTransportUdp, AFloodOfDatagramsPostsOneMessageAndDropsTheExcess)
{
    struct CountingOwner : SilentOwner
    {
        void messageReceived (const juce::OSCMessage&) override { ++received; }
        int received = 0;
    } owner;
    auto& queue = osc::IncomingQueue::getInstance();
    testing_support::drainMessages();
    const auto drainsBefore = queue.getDrainsPosted();
    const auto droppedBefore = queue.getDropped();

    osc::TransportUdpReceiver udp (owner, "127.0.0.1");
    ASSERT_TRUE (udp.connect (osc::Server::udpPort));
    juce::DatagramSocket flooder (false);
    const auto packet = osc::encodePacket (message ("/Fire", 1));
    const auto total = 1600; // in batches of 50, past the capacity
    for (int sent = 50; sent <= total; sent += 50)
    {
        for (int i = 0; i < 50; ++i)
            flooder.write ("127.0.0.1", osc::Server::udpPort, packet.getData(), (int)packet.getSize());
        // Each batch is read before the next, so that the socket's own buffer never overflows.
        ASSERT_TRUE (testing_support::waitUntilWithoutMessageLoop (
            [&] { return queue.getNumWaiting() + (queue.getDropped() - droppedBefore) == (size_t)sent; }));
    }

    EXPECT_EQ (queue.getDrainsPosted() - drainsBefore, 1u);
    EXPECT_EQ (queue.getNumWaiting(), osc::IncomingQueue::capacity);
    EXPECT_EQ (queue.getDropped() - droppedBefore, (uint64_t)(total - (int)osc::IncomingQueue::capacity));
    testing_support::drainMessages();
    EXPECT_EQ (owner.received, (int)osc::IncomingQueue::capacity);
}

//==============================================================================
juce::File findTool (const char* name)
{
    for (auto dir : {"/usr/bin", "/usr/local/bin"})
        if (auto f = juce::File (dir).getChildFile (name); f.existsAsFile())
            return f;
    return {};
}

TEST (OscTransportUdp, AStandardOscToolTalksToTheServer)
{
    const auto oscsend = findTool ("oscsend");
    const auto oscdump = findTool ("oscdump");
    if (!oscsend.exists() || !oscdump.exists())
        GTEST_SKIP() << "liblo-tools is not installed";

    RemoteFixture f;
    f.server->setAliasRegistry (&f.aliases);
    f.server->start();

    int port = 0;
    {
        juce::DatagramSocket probe (false);
        probe.bindToPort (0, "127.0.0.1");
        port = probe.getBoundPort();
    }
    testing_support::TempDirectory folder;
    const auto dump = folder.file ("dump.txt");
    testing_support::StartedTool dumper;
    ASSERT_TRUE (dumper.start ({oscdump.getFullPathName(), "-L", juce::String (port)}, {.outputFile = dump}));
    ASSERT_TRUE (f.server->addClient ("127.0.0.1", port, "dump", osc::Server::udpServiceType));

    const auto send = [&] (std::initializer_list<const char*> words)
    {
        juce::StringArray arguments;
        arguments.add (oscsend.getFullPathName());
        arguments.add ("osc.udp://127.0.0.1:" + juce::String (osc::Server::udpPort));
        for (auto* word : words)
            arguments.add (word);
        ASSERT_TRUE (testing_support::runTool (arguments));
    };
    const auto dumped = [&] (const char* line)
    { return testing_support::waitUntil ([&] { return dump.loadFileAsString().contains (line); }); };

    // oscdump may still be binding its port: ask until it hears the answer.
    EXPECT_TRUE (testing_support::waitUntil (
        [&]
        {
            send ({"/ping", "s", "hello"});
            f.server->sendFullStatus (-1);
            return dumped ("/pong s \"hello\"");
        }));

    send ({"/neededCommands", "s", "Mute"});
    send ({"/ping", "s", "listed"});
    ASSERT_TRUE (dumped ("/pong s \"listed\""));
    f.centre.postState (
        control::ControlState (f.deck.logic, control::ControlValue (control::ControlValue::logicTag, true)));
    EXPECT_TRUE (dumped ("/Mute i 1"));

    dumper.stop();
}

} // namespace
