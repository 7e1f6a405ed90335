#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <vector>

namespace brio
{

/** Keeps the attacks of a time-stretched input where they fall, at their own level.

    The time-stretch engine spreads a sharp attack over its analysis window: ahead of its place when it
    slows the input down, after it when it speeds it up, and at a fraction of its level. The keeper sees
    the input as the engine takes it and finds its sharp attacks there; it follows which input frame each
    output frame of the engine stands for (in spans of one speed, as the engine plays them); and around
    each attack it puts the input itself into the engine's output, the attack's frame on the output frame
    that stands for it, faded in shortly before the attack and back into the engine's output after it.
    Slowed down, the input goes on past the attack until the engine's output has caught up with the
    attack's end, so that the engine's own rendering of the attack is never heard.

    Only an unshifted pitch can be kept this way (the input is heard as it is); the owner asks for keeping
    block by block. Audio thread, but for prepare. */
class StretchAttackKeeper
{
public:
    /** The input's history, in frames: enough for the engine's look-ahead at every speed it plays. */
    static constexpr int kHistoryFrames = 1 << 14;
    /** Attacks found and not yet played out. */
    static constexpr int kMaxAttacks = 32;
    /** Spans of one speed still to be played. */
    static constexpr int kMaxSpans = 64;

    /** Sizes the history for two channels and the windows for the rate; starts a new run. Message thread:
        allocates. */
    void prepare (double sampleRate);

    /** A new run of the engine: nothing taken, nothing played. Audio thread. */
    void reset() noexcept;

    /** The engine took frames of input (channels 0 and 1 of input, from its first frame) to play at speed
        (input frames an output frame, above 0); unanalysed: the input frames it took earlier that a change
        of speed still reaches. Audio thread. */
    void take (const juce::AudioBuffer<float>& input, int frames, double speed, int unanalysed) noexcept;

    /** The engine rendered the output region: with keepAttacks, the output around each attack becomes the
        input itself; the region's frames are then played. Audio thread. */
    void play (const juce::AudioSourceChannelInfo& output, bool keepAttacks) noexcept;

    /** The attacks put into the output since the last reset. Audio thread. */
    int getKeptAttackCount() const noexcept { return kept; }

    /** The input frame (counted from the run's first) that the next output frame stands for. Audio
        thread. */
    double getInputPosition() const noexcept { return reached; }

private:
    struct Span
    {
        double frames; // input frames still to be played
        double speed;  // input frames an output frame
    };

    void noteSpan (int frames, double speed, int unanalysed) noexcept;
    double outputOffsetOf (double inputFrame) const noexcept;
    void consume (int outputFrames) noexcept;
    double speedAt (double inputFrame) const noexcept;

    std::array<std::vector<float>, 2> history;
    std::int64_t taken = 0; // input frames taken since the run began
    double reached = 0.0;   // the input frame the next output frame stands for
    float envelope = 0.0f;  // the input's recent peak, falling away over about 10 ms
    float envelopeDecay = 0.0f;
    std::int64_t lastAttack = 0;
    std::array<std::int64_t, kMaxAttacks> attacks{};
    int firstAttack = 0;
    int attackCount = 0;
    bool frontKept = false;  // the oldest attack is being put into the output
    std::int64_t played = 0; // output frames played since the run began
    std::array<Span, kMaxSpans> spans{};
    int firstSpan = 0;
    int spanCount = 0;
    double lastSpeed = 1.0;
    int before = 0;  // output frames of input ahead of an attack
    int after = 0;   // input frames of an attack kept at speed 1 and above
    int fade = 0;    // the fades' length in output frames
    int spacing = 0; // input frames from one attack to the next one kept
    int kept = 0;
};

} // namespace brio
