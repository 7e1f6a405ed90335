#pragma once

namespace torvane_engine
{

/** A pad's region of its media and the gain envelope over it. Relative form: every value a fraction (0 to
    1) of the media's length, as pads store and edit it (start, end, attack, decay and release lengths, the
    sustain level). Absolute form: the segment boundaries in the caller's unit (start, end, attack end, decay
    end, release start), as the audio processor applies it and the editors draw it. A plain value: any
    thread that owns the copy. */
class AdsrParameters
{
public:
    /** The defaults: the whole media, no attack, a decay over half of it to a level of 1, no release. */
    AdsrParameters() = default;

    /** A relative record, snapping, from its six values in order. */
    AdsrParameters (float startValue, float endValue, float attackValue, float decayValue, float levelValue,
                    float releaseValue);

    /** Restores the default values and form; the snap flag stays. */
    void setDefaults();

    /** The record itself, where a settings object is handed on as its parameters. */
    const AdsrParameters& get() const noexcept { return *this; }

    /** Whether region edits snap to power-of-two lengths. */
    void setSnapToBeat (bool snap) noexcept { snapToBeat = snap; }

    /** Whether region edits snap to power-of-two lengths. */
    bool getSnapToBeat() const noexcept { return snapToBeat; }

    /** Relative form: every value in 0..1. Absolute form: start <= attack end <= decay end <= release start
        <= end (the level is not checked). */
    bool isValid() const noexcept;

    /** The absolute form for a media of the given length. */
    AdsrParameters toTimes (float length) const noexcept;

    /** The absolute form for a media of the given length, the level scaled by the gain. */
    AdsrParameters toTimes (float length, float gain) const noexcept;

    /** Takes the relative form of an absolute record for a media of the given length and a gain that scaled
        its level, repairing the absolute record in place first when asked. A length or gain of 0 (or not
        a number) leaves this record unchanged. */
    void fromTimes (AdsrParameters& absolute, bool repair, float length, float gain) noexcept;

    /** True for a value in 0..1 (not a number is not). */
    static bool isFraction (float x) noexcept { return x >= 0.0f && x <= 1.0f; }

    /** end - start. */
    float getLength() const noexcept { return end - start; }

    bool relative = true;
    float start = 0.0f;
    float end = 1.0f;
    float attack = 0.0f;
    float decay = 0.5f;
    float level = 1.0f;
    float release = 0.0f;
    bool snapToBeat = true;
};

} // namespace torvane_engine
