#pragma once
// A network tempo session of the test's own making: it answers the timeline the test sets, notes the
// requests it gets and calls its listeners when the test says so (as the library's thread would).

#include "engine/graph/LinkWrapper.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <set>

namespace link_testing
{

class LinkWrapperDouble : public ableton_link_wrapper::LinkWrapper
{
public:
    Timeline processAudioTimeline() noexcept override
    {
        ++captures;
        capturesTold += frameTold.exchange (false) ? 1 : 0;
        if (tempoRequested.exchange (false))
            tempo = requestedTempo.load();
        return {peers.load(), phase.load()};
    }
    void getTimelineState (double& tempoOut, double& phaseOut, std::size_t& peersOut) const noexcept override
    {
        tempoOut = tempo.load();
        phaseOut = phase.load();
        peersOut = peers.load();
    }
    void requestTempo (double bpm) noexcept override
    {
        requestedTempo = bpm;
        tempoRequested = true;
        ++tempoRequests;
    }
    void setEnabled (bool on) override
    {
        if (on != enabled.load())
            ++switches;
        enabled = on;
    }
    bool isEnabled() const override { return enabled.load(); }
    void setOutputLatency (std::chrono::microseconds latency) noexcept override
    {
        outputLatency = latency.count();
    }
    void setBlockFrame (std::int64_t frame, double sampleRate) noexcept override
    {
        if (!frameTold.exchange (true) || frame != toldFrame.load())
            ++framesTold;
        toldFrame = frame;
        toldRate = sampleRate;
    }
    void setQuantum (double beats) noexcept override { quantum = beats; }
    void requestBeat (double) noexcept override {}
    void forceBeat (double) noexcept override {}
    void addListener (Listener* listener) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        listeners.insert (listener);
    }
    void removeListener (Listener* listener) override
    {
        const std::lock_guard<std::mutex> guard (lock);
        listeners.erase (listener);
    }

    /** Tells every listener of a new tempo or peer count. Any thread. */
    void announceTempo (double bpm)
    {
        const std::lock_guard<std::mutex> guard (lock);
        for (auto* listener : listeners)
            listener->tempoChanged (bpm);
    }
    void announcePeers (std::size_t count)
    {
        const std::lock_guard<std::mutex> guard (lock);
        for (auto* listener : listeners)
            listener->numPeersChanged (count);
    }
    std::size_t listenerCount()
    {
        const std::lock_guard<std::mutex> guard (lock);
        return listeners.size();
    }

    std::atomic<double> tempo{120.0}, phase{0.0}, quantum{32.0}, requestedTempo{0.0};
    std::atomic<std::size_t> peers{0};
    std::atomic<bool> enabled{false}, tempoRequested{false};
    std::atomic<int> captures{0}, tempoRequests{0}, switches{0};
    std::atomic<std::int64_t> outputLatency{-1}; // microseconds; -1 until told
    // The last block's first frame and rate told, how many different frames were told, and how many
    // captures had theirs told.
    std::atomic<std::int64_t> toldFrame{-1};
    std::atomic<double> toldRate{0.0};
    std::atomic<int> framesTold{0}, capturesTold{0};
    std::atomic<bool> frameTold{false};

private:
    std::mutex lock;
    std::set<Listener*> listeners;
};

} // namespace link_testing
