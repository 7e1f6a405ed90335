#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace ableton_link_wrapper
{

/** The engine's one contact with the network tempo and phase session: switched on and off, asked for tempo
    and beat changes, and read once per audio block for the shared tempo, the session's phase within the
    quantum and the number of peers. */
class LinkWrapper
{
public:
    /** Hears of peer-count and tempo changes, on the network library's own thread. */
    class Listener
    {
    public:
        /** The number of peers changed. Network thread. */
        virtual void numPeersChanged (std::size_t peers) = 0;

        /** The session's tempo changed. Network thread. */
        virtual void tempoChanged (double bpm) = 0;

    protected:
        ~Listener() = default;
    };

    /** What one audio block's capture found. */
    struct Timeline
    {
        std::size_t peers = 0;
        double phase = 0.0;
    };

    /** A new wrapper at 120 BPM, disabled, quantum 32. Message thread (allocates, starts the library's
        thread). */
    static std::unique_ptr<LinkWrapper> create();

    virtual ~LinkWrapper() = default;

    /** Captures the session, applies the requests raised since the last block and answers the peer count
        and the phase, at the moment the block will be heard. Once at the start of each audio block.
        Audio thread: no locks or allocation. */
    virtual Timeline processAudioTimeline() noexcept = 0;

    /** The tempo, phase and peer count the last `processAudioTimeline` captured. Audio thread. */
    virtual void getTimelineState (double& tempo, double& phase, std::size_t& peers) const noexcept = 0;

    /** How long after a block is captured its first frame is heard (the device's output latency and the
        program's own): the block's phase is the session's beat then, as every peer's is for what it
        plays, and requested beats fall then. Any thread. */
    virtual void setOutputLatency (std::chrono::microseconds latency) noexcept = 0;

    /** Where the block the next `processAudioTimeline` captures begins: its first frame in the device's
        frames, counted from any start at sampleRate. The block's moment is then where that frame falls on
        the line the frames told and the clock's readings fit, steady as the device plays, rather than the
        one reading, which is as late as the audio thread woke. A block not told is read as it comes. Audio
        thread. */
    virtual void setBlockFrame (std::int64_t frame, double sampleRate) noexcept = 0;

    /** Asks for a tempo (applied within 20..999 BPM by the next block; a non-finite one is ignored). Message
        thread. */
    virtual void requestTempo (double bpm) noexcept = 0;

    /** Enables or disables the session when the state changes. Message thread. */
    virtual void setEnabled (bool on) = 0;

    /** True while enabled. Any thread. */
    virtual bool isEnabled() const = 0;

    /** The quantum in beats the phase is taken within. Message thread. */
    virtual void setQuantum (double beats) noexcept = 0;

    /** Asks for the beat now, keeping the phase when peers are there. Message thread. */
    virtual void requestBeat (double beat) noexcept = 0;

    /** Forces the beat now, shifting the session's timeline. Message thread. */
    virtual void forceBeat (double beat) noexcept = 0;

    /** Adds a listener (not owned; once). Message thread. */
    virtual void addListener (Listener* listener) = 0;

    /** Removes a listener; after this returns it is never called. Message thread. */
    virtual void removeListener (Listener* listener) = 0;
};

} // namespace ableton_link_wrapper
