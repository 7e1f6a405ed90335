// OSC messages decoded per second by the USB transport from type-104 payloads handed over in 64 KiB reads,
// beside the TCP transport receiving the same messages in the same frames over a loopback connection.

#include "osc/PacketCodec.h"
#include "osc/Server.h"
#include "osc/TransportTcp.h"
#include "osc/TransportUsb.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace
{
constexpr int messagesPerRun = 20000;
// The stream is cut at this size without regard to frame borders, so a read can end inside a frame
// and the receiver has to join the pieces.
constexpr size_t readSize = 64 * 1024;

struct CountingOwner : osc::TransportReceiverOwner
{
    void messageReceived (const juce::OSCMessage&) override { ++received; }
    void connectionMade (osc::TransportReceiver*) override {}
    void connectionLost (osc::TransportReceiver*) override {}
    // Atomic because the TCP benchmark polls it from its own thread while the count rises on
    // another.
    std::atomic<long> received{0};
};

// The messages as one stream of transport frames: magic and length (little-endian), then the packet.
std::vector<uint8_t> frameStream()
{
    juce::MemoryOutputStream stream;
    for (int i = 0; i < messagesPerRun; ++i)
    {
        // Addresses repeat after 1,000 messages: message 1000 goes to /Fader0 again.
        juce::OSCMessage message{juce::OSCAddressPattern ("/Fader" + juce::String (i % 1000))};
        message.addFloat32 ((float)i / messagesPerRun);
        const auto packet = osc::encodePacket (message);
        stream.writeInt ((int)osc::TcpInterprocessConnection::magic);
        stream.writeInt ((int)packet.getSize());
        stream.write (packet.getData(), packet.getSize());
    }
    const auto* p = static_cast<const uint8_t*> (stream.getData());
    // Copies the bytes out, as the memory stream is gone once this returns.
    return {p, p + stream.getDataSize()};
}

void BM_UsbTransportDecodesType104Payloads (benchmark::State& state)
{
    const auto stream = frameStream();
    // Declared before the transport, which refers to it, so that it is destroyed after it.
    CountingOwner owner;
    osc::TransportUsb transport (owner, osc::TcpInterprocessConnection::magic);
    for (auto _ : state)
        for (size_t at = 0; at < stream.size(); at += readSize)
            transport.dataReceived (stream.data() + at, (int)std::min (readSize, stream.size() - at));
    // The count covers all iterations and kIsRate divides it by their elapsed time. Nothing waits
    // before this read, so it holds what was decoded by the time the dataReceived calls returned.
    state.counters["messages_per_s"] =
        benchmark::Counter ((double)owner.received.load(), benchmark::Counter::kIsRate);
}
BENCHMARK (BM_UsbTransportDecodesType104Payloads)->Unit (benchmark::kMillisecond)->UseRealTime();

void BM_TcpTransportReceivesTheSameFrames (benchmark::State& state)
{
    const auto stream = frameStream();
    CountingOwner owner;
    osc::TransportTcp transport (owner, "127.0.0.1");
    if (!static_cast<osc::TransportReceiver&> (transport).connect (osc::Server::tcpPort))
    {
        state.SkipWithError ("the TCP port is taken");
        return;
    }
    juce::StreamingSocket peer;
    if (!peer.connect ("127.0.0.1", osc::Server::tcpPort, 2000))
    {
        state.SkipWithError ("cannot connect to the TCP transport");
        return;
    }
    // Running total, because the owner's count is never reset: the third iteration waits for
    // 60,000.
    long expected = 0;
    for (auto _ : state)
    {
        // A stream of 150,000 bytes would go out as 65,536, 65,536 and 18,928.
        for (size_t at = 0; at < stream.size(); at += readSize)
            peer.write (stream.data() + at, (int)std::min (readSize, stream.size() - at));
        expected += messagesPerRun;
        // A write returns once the socket has taken the bytes, so this wait brings receiving and
        // decoding into the measured time.
        while (owner.received.load() < expected)
            std::this_thread::yield();
    }
    state.counters["messages_per_s"] =
        benchmark::Counter ((double)owner.received.load(), benchmark::Counter::kIsRate);
}
// Wall-clock time is needed here, since the CPU time of the benchmark's thread would leave out the
// work done on the receiving side.
BENCHMARK (BM_TcpTransportReceivesTheSameFrames)->Unit (benchmark::kMillisecond)->UseRealTime();

} // namespace
