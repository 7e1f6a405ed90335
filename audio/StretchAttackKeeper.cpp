#include "audio/StretchAttackKeeper.h"

#include <algorithm>
#include <cmath>

namespace brio
{

namespace
{
    // An attack: a frame above this level that is this many times the input's recent peak.
    constexpr float kAttackFloor = 0.02f;
    constexpr float kAttackRise = 6.0f;
    constexpr double kEnvelopeMs = 10.0;
    // The input heard in place of the engine's output around an attack.
    constexpr double kBeforeMs = 24.0;
    constexpr double kAfterMs = 24.0;
    constexpr double kFadeMs = 3.0;
    constexpr double kSpacingMs = 40.0;
} // namespace

void StretchAttackKeeper::prepare (double sampleRate)
{
    for (auto& channel : history)
        channel.assign ((size_t)kHistoryFrames, 0.0f);
    const auto frames = [sampleRate] (double ms) { return (int)std::lround (sampleRate * ms / 1000.0); };
    before = frames (kBeforeMs);
    after = frames (kAfterMs);
    fade = std::max (1, frames (kFadeMs));
    spacing = frames (kSpacingMs);
    envelopeDecay = sampleRate > 0.0 ? (float)std::exp (-1000.0 / (sampleRate * kEnvelopeMs)) : 0.0f;
    reset();
}

void StretchAttackKeeper::reset() noexcept
{
    taken = 0;
    reached = 0.0;
    envelope = 0.0f;
    lastAttack = -(std::int64_t)spacing - 1;
    firstAttack = attackCount = 0;
    frontKept = false;
    played = 0;
    firstSpan = spanCount = 0;
    lastSpeed = 1.0;
    kept = 0;
}

void StretchAttackKeeper::noteSpan (int frames, double speed, int unanalysed) noexcept
{
    lastSpeed = speed;
    if (frames <= 0)
        return;
    auto& last = spans[(size_t)((firstSpan + spanCount - 1 + kMaxSpans) % kMaxSpans)];
    if (spanCount > 0 && last.speed == speed)
    {
        last.frames += frames;
        return;
    }
    if (spanCount == kMaxSpans)
    {
        // Full (the speed changed in every one of many blocks): the newest span takes these frames too, at
        // the speed that plays both in the time they take together.
        const double playedFor = last.frames / last.speed + frames / speed;
        last.frames += frames;
        last.speed = last.frames / playedFor;
        return;
    }
    // The engine had not yet analysed the last of what it took before: that plays at the new speed too.
    double frames_ = frames;
    double reach = unanalysed;
    for (int k = spanCount; reach > 0.0 && k > 0; --k)
    {
        auto& earlier = spans[(size_t)((firstSpan + k - 1) % kMaxSpans)];
        const double moved = std::min (reach, earlier.frames);
        earlier.frames -= moved;
        frames_ += moved;
        reach -= moved;
    }
    spans[(size_t)((firstSpan + spanCount) % kMaxSpans)] = {frames_, speed};
    ++spanCount;
}

void StretchAttackKeeper::take (const juce::AudioBuffer<float>& input, int frames, double speed,
                                int unanalysed) noexcept
{
    if (frames <= 0 || !(speed > 0.0) || history[0].empty() || input.getNumChannels() < 1)
        return;
    noteSpan (frames, speed, unanalysed);
    const float* left = input.getReadPointer (0);
    const float* right = input.getReadPointer (std::min (1, input.getNumChannels() - 1));
    for (int i = 0; i < frames; ++i, ++taken)
    {
        const auto slot = (size_t)(taken & (kHistoryFrames - 1));
        history[0][slot] = left[i];
        history[1][slot] = right[i];
        const float level = std::max (std::abs (left[i]), std::abs (right[i]));
        if (level > kAttackFloor && level > kAttackRise * envelope && taken - lastAttack > spacing &&
            attackCount < kMaxAttacks)
        {
            attacks[(size_t)((firstAttack + attackCount++) % kMaxAttacks)] = taken;
            lastAttack = taken;
        }
        // A non-finite input leaves the envelope as it was rather than stopping attacks for good.
        if (std::isfinite (level))
            envelope = std::max (level, envelope * envelopeDecay);
    }
}

double StretchAttackKeeper::outputOffsetOf (double inputFrame) const noexcept
{
    double position = reached;
    double offset = 0.0;
    for (int k = 0; k < spanCount; ++k)
    {
        const auto& span = spans[(size_t)((firstSpan + k) % kMaxSpans)];
        if (inputFrame < position + span.frames)
            return offset + (inputFrame - position) / span.speed;
        offset += span.frames / span.speed;
        position += span.frames;
    }
    return offset + (inputFrame - position) / lastSpeed;
}

double StretchAttackKeeper::speedAt (double inputFrame) const noexcept
{
    double position = reached;
    for (int k = 0; k < spanCount; ++k)
    {
        const auto& span = spans[(size_t)((firstSpan + k) % kMaxSpans)];
        position += span.frames;
        if (inputFrame < position)
            return span.speed;
    }
    return lastSpeed;
}

void StretchAttackKeeper::consume (int outputFrames) noexcept
{
    double output = outputFrames;
    while (output > 0.0 && spanCount > 0)
    {
        auto& span = spans[(size_t)firstSpan];
        const double spanOutput = span.frames / span.speed;
        if (spanOutput > output)
        {
            span.frames -= output * span.speed;
            reached += output * span.speed;
            return;
        }
        reached += span.frames;
        output -= spanOutput;
        firstSpan = (firstSpan + 1) % kMaxSpans;
        --spanCount;
    }
    reached += output * lastSpeed;
}

void StretchAttackKeeper::play (const juce::AudioSourceChannelInfo& output, bool keepAttacks) noexcept
{
    const int frames = output.numSamples;
    const auto blockEnd = played + frames;
    const int channels = std::min (2, output.buffer->getNumChannels());
    while (attackCount > 0 && !history[0].empty())
    {
        const auto attack = attacks[(size_t)firstAttack];
        const auto centre = played + (std::int64_t)std::llround (outputOffsetOf ((double)attack));
        const auto start = centre - before;
        const auto soonest =
            centre + (std::int64_t)std::ceil (after * std::max (1.0, 1.0 / speedAt ((double)attack)));
        if (start >= blockEnd)
            break;
        if (!keepAttacks && !frontKept)
        {
            // Not kept (the pitch moves): dropped once its window would have passed.
            if (soonest + fade > blockEnd)
                break;
            firstAttack = (firstAttack + 1) % kMaxAttacks;
            --attackCount;
            continue;
        }

        // The input reaches no further than what the engine took: hand back before it runs out.
        const auto handBack = std::max (start + fade, std::min (soonest, centre + (taken - attack) - fade));
        if (!frontKept)
            ++kept;
        frontKept = true;

        const auto end = handBack + fade;
        for (auto j = std::max (start, played); j < std::min (end, blockEnd); ++j)
        {
            const auto source = attack + (j - centre);
            if (source < 0 || source >= taken || source <= taken - kHistoryFrames)
                continue;
            float weight = 1.0f;
            if (j - start < fade)
                weight = (float)(j - start + 1) / (float)(fade + 1);
            // Out of the attack the input falls away late and fast: a tone the engine renders in another
            // phase dips less than under a straight fade.
            if (j >= handBack)
                weight = std::min (weight, std::sin ((float)(end - j) / (float)(fade + 1) * 1.5707964f));
            const auto slot = (size_t)(source & (kHistoryFrames - 1));
            for (int c = 0; c < channels; ++c)
            {
                auto* frame = output.buffer->getWritePointer (c, output.startSample) + (j - played);
                *frame += (history[(size_t)c][slot] - *frame) * weight;
            }
        }
        if (end > blockEnd)
            break;
        firstAttack = (firstAttack + 1) % kMaxAttacks;
        --attackCount;
        frontKept = false;
    }
    consume (frames);
    played = blockEnd;
}

} // namespace brio
