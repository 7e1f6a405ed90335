#pragma once

#include "engine/graph/LinkBlockTime.h"
#include "engine/graph/LinkWrapper.h"

#include <ableton/Link.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace ableton_link_wrapper
{

/** The wrapper over the network library's `ableton::Link`. Requests reach the audio thread as atomic flags
    and values; the listener set is guarded by a mutex that only the message thread and the library's thread
    take. */
class LinkWrapperImpl : public LinkWrapper
{
public:
    /** Tempo requests are applied within this range. */
    static constexpr double kMinTempo = 20.0;
    static constexpr double kMaxTempo = 999.0;

    /** A disabled session at 120 BPM, quantum 32; this becomes the process's current wrapper. Message
        thread. */
    LinkWrapperImpl();

    /** The same, its blocks timed by the clock given (in the network library's microseconds) in place of
        the library's own: for tests. */
    using HostClock = std::function<std::chrono::microseconds()>;
    explicit LinkWrapperImpl (HostClock clockToUse);

    /** Leaves the session; clears the process's current wrapper when it is this one. Message thread. */
    ~LinkWrapperImpl() override;

    /** The wrapper made last and not yet destroyed, or null. Any thread. */
    static LinkWrapperImpl* getCurrent() noexcept { return current.load(); }

    Timeline processAudioTimeline() noexcept override;
    void getTimelineState (double& tempo, double& phase, std::size_t& peers) const noexcept override;
    void setOutputLatency (std::chrono::microseconds latency) noexcept override
    {
        latencyMicros.store (latency.count());
    }
    void setBlockFrame (std::int64_t frame, double sampleRate) noexcept override;
    void requestTempo (double bpm) noexcept override;
    void setEnabled (bool on) override;
    bool isEnabled() const override;
    void setQuantum (double beats) noexcept override { quantum.store (beats); }
    void requestBeat (double beat) noexcept override;
    void forceBeat (double beat) noexcept override;
    void addListener (Listener* listener) override;
    void removeListener (Listener* listener) override;

    /** How often the session was switched on (for tests). Message thread. */
    int getEnableCount() const noexcept { return enableCount; }

private:
    void fanOutPeers (std::size_t peers);
    void fanOutTempo (double bpm);

    static std::atomic<LinkWrapperImpl*> current;

    // Before the session, so a callback still running while the session closes finds them whole.
    std::mutex listenerLock;
    std::set<Listener*> listeners;

    std::atomic<double> quantum{32.0};
    ableton::Link link;
    std::atomic<bool> requestBeatFlag{false};
    std::atomic<bool> forceBeatFlag{false};
    std::atomic<bool> requestTempoFlag{false};
    std::atomic<double> requestedTempo{0.0};
    std::atomic<double> requestedBeat{0.0};
    std::atomic<std::int64_t> latencyMicros{0};

    HostClock hostClock;

    // Audio thread.
    BlockTimeFilter blockTimes;
    std::int64_t toldFrame = 0;
    double toldRate = 0.0;
    bool frameTold = false;
    std::size_t peerCount = 0;
    double tempo = 0.0;
    double phase = 0.0;

    int enableCount = 0;
};

} // namespace ableton_link_wrapper
