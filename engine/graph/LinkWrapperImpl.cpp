/*
 * Carries requests from the message thread into the network session and reads the session back
 * once per block. Each request is a stored value followed by a raised flag; processAudioTimeline
 * lowers the flags, applies them to one captured state and keeps the tempo, phase and peer count
 * that getTimelineState repeats until the next block. Peer and tempo callbacks take a separate
 * path to the listeners, under a mutex the block never takes.
 */
#include "engine/graph/LinkWrapperImpl.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace ableton_link_wrapper
{

namespace
{

    constexpr double kStartTempo = 120.0;

    // The phase is taken in millionths of a beat, so a beat a hair below a quantum boundary never reads as
    // the quantum itself.
    constexpr double kPhaseSteps = 1.0e6;

    double phaseWithin (double beat, double quantum) noexcept
    {
        // Rounding before the remainder is what makes the wrap exact: beat 31.9999999 in quantum
        // 32 becomes 32000000 steps, whose remainder is 0, not 31.9999999.
        const auto steps = static_cast<std::int64_t> (std::llround (beat * kPhaseSteps));
        const auto whole = static_cast<std::int64_t> (std::llround (quantum * kPhaseSteps));
        // A quantum that rounds to no steps would make the remainder below a division by zero.
        if (whole <= 0)
            return 0.0;
        auto rest = steps % whole;
        // The remainder takes the sign of the beat, so beat -1 in quantum 32 leaves -1000000 steps
        // and wraps to 31000000, phase 31.
        if (rest < 0)
            rest += whole;
        return static_cast<double> (rest) / kPhaseSteps;
    }

} // namespace

std::atomic<LinkWrapperImpl*> LinkWrapperImpl::current{nullptr};

std::unique_ptr<LinkWrapper> LinkWrapper::create()
{
    return std::make_unique<LinkWrapperImpl>();
}

LinkWrapperImpl::LinkWrapperImpl() : LinkWrapperImpl (HostClock{}) {}

LinkWrapperImpl::LinkWrapperImpl (HostClock clockToUse)
    : link (kStartTempo), hostClock (std::move (clockToUse))
{
    // An empty std::function throws when called, which would end the program inside the noexcept
    // block call, so the clock is always filled here.
    if (!hostClock)
        hostClock = [this] { return link.clock().micros(); };
    current.store (this);
    link.setNumPeersCallback ([this] (std::size_t peers) { fanOutPeers (peers); });
    link.setTempoCallback ([this] (double bpm) { fanOutTempo (bpm); });
}

LinkWrapperImpl::~LinkWrapperImpl()
{
    auto* self = this;
    // Clears the pointer only while it still names this wrapper; one made later stays current. The
    // exchange writes the value it found into self on failure, hence the local copy.
    current.compare_exchange_strong (self, nullptr);
    link.enable (false);
    link.setNumPeersCallback ([] (std::size_t) {});
    link.setTempoCallback ([] (double) {});
    const std::lock_guard<std::mutex> guard (listenerLock);
    listeners.clear();
}

LinkWrapper::Timeline LinkWrapperImpl::processAudioTimeline() noexcept
{
    // Every time is the moment the block will be heard, as the peers take theirs: where its first frame
    // falls on the device's steady line, when told, plus the latency.
    const std::chrono::microseconds latency (latencyMicros.load());
    auto state = link.captureAudioSessionState();
    const auto measured = hostClock();
    // A told frame serves one block only: the exchange lowers the mark, so a block without a new
    // setBlockFrame falls back to the clock's reading.
    const auto begins =
        std::exchange (frameTold, false) ? blockTimes.blockTime (toldFrame, toldRate, measured) : measured;
    const auto now = begins + latency;
    const double q = quantum.load();
    bool changed = false;

    // Link places a requested beat so as to keep the session's phase while peers are there, and forces it
    // when alone.
    if (requestBeatFlag.exchange (false))
    {
        state.requestBeatAtTime (requestedBeat.load(), now, q);
        changed = true;
    }
    // Both kinds of beat request share requestedBeat, so with both flags raised the last value
    // stored serves both, and the forced one is applied last.
    if (forceBeatFlag.exchange (false))
    {
        state.forceBeatAtTime (requestedBeat.load(), now, q);
        changed = true;
    }
    if (requestTempoFlag.exchange (false))
    {
        // Set at the same moment as the beats above, so the new tempo runs from the beat they
        // placed there. A request for 5 BPM becomes 20, one for 1200 becomes 999.
        state.setTempo (std::clamp (requestedTempo.load(), kMinTempo, kMaxTempo), now);
        changed = true;
    }
    if (changed)
        link.commitAudioSessionState (state);

    // Read from the state after the changes, so the block that applies a request already answers
    // with its tempo and phase.
    tempo = state.tempo();
    phase = phaseWithin (state.beatAtTime (now, q), q);
    peerCount = link.numPeers();
    return {peerCount, phase};
}

void LinkWrapperImpl::getTimelineState (double& tempoOut, double& phaseOut,
                                        std::size_t& peersOut) const noexcept
{
    tempoOut = tempo;
    phaseOut = phase;
    peersOut = peerCount;
}

void LinkWrapperImpl::setBlockFrame (std::int64_t frame, double sampleRate) noexcept
{
    toldFrame = frame;
    toldRate = sampleRate;
    frameTold = true;
}

void LinkWrapperImpl::requestTempo (double bpm) noexcept
{
    // The clamp in the block would let a NaN through, as each of its comparisons is false, so it
    // is stopped here.
    if (!std::isfinite (bpm))
        return;
    // The value goes in before the flag, so a block that sees the flag finds this value or a newer
    // one. Of several requests between two blocks, the last wins.
    requestedTempo.store (bpm);
    requestTempoFlag.store (true);
}

void LinkWrapperImpl::setEnabled (bool on)
{
    if (on == link.isEnabled())
        return;
    link.enable (on);
    if (on)
        ++enableCount;
}

bool LinkWrapperImpl::isEnabled() const
{
    return link.isEnabled();
}

void LinkWrapperImpl::requestBeat (double beat) noexcept
{
    requestedBeat.store (beat);
    requestBeatFlag.store (true);
}

void LinkWrapperImpl::forceBeat (double beat) noexcept
{
    requestedBeat.store (beat);
    forceBeatFlag.store (true);
}

void LinkWrapperImpl::addListener (Listener* listener)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    listeners.insert (listener);
}

void LinkWrapperImpl::removeListener (Listener* listener)
{
    // The fan-outs hold this mutex while they call, so removal waits for a call under way. For the
    // same reason a listener must not add or remove listeners from inside its callback.
    const std::lock_guard<std::mutex> guard (listenerLock);
    listeners.erase (listener);
}

void LinkWrapperImpl::fanOutPeers (std::size_t peers)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    for (auto* listener : listeners)
        listener->numPeersChanged (peers);
}

void LinkWrapperImpl::fanOutTempo (double bpm)
{
    const std::lock_guard<std::mutex> guard (listenerLock);
    for (auto* listener : listeners)
        listener->tempoChanged (bpm);
}

} // namespace ableton_link_wrapper
