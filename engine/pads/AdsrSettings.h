#pragma once

#include "engine/pads/AdsrParameters.h"

namespace torvane_engine
{

/** A pad's envelope with its editing rules: every edit keeps start <= attack end <= decay end <= release
    start <= end and the region at least one beat step long, and while snapping the region's length stays a
    power-of-two fraction of the media. The setters answer true when the value was taken as given and
    nothing else had to change; false means the caller reads all six values again. Message thread (the
    pad's). */
class AdsrSettings : public AdsrParameters
{
public:
    /** The default envelope, snapping, with a beat step of 0.01. */
    AdsrSettings() = default;

    /** The given envelope with a beat step of 0.01. */
    explicit AdsrSettings (const AdsrParameters& parameters);

    /** One beat of the media as a fraction of its length, clamped to 0..1 (not a number: ignored). */
    void setBeatStep (float step) noexcept;

    /** The beat step. */
    float getBeatStep() const noexcept { return beatStep; }

    /** Moves the region's start; while snapping the whole region moves with it at its snapped length. */
    bool setStart (float x) noexcept;

    /** Moves the region's end; while snapping the length changes only in power-of-two steps. */
    bool setEnd (float x) noexcept;

    /** Sets the attack length. */
    bool setAttack (float x) noexcept;

    /** Sets the decay length. */
    bool setDecay (float x) noexcept;

    /** Sets the sustain level. */
    bool setLevel (float x) noexcept;

    /** Sets the release length. */
    bool setRelease (float x) noexcept;

    /** Checks the envelope's order, writes the repaired one back when asked, and keeps the region at least
        a beat step long; true when nothing had to change. */
    bool normalise (bool repair) noexcept;

private:
    bool setValue (float& field, float x) noexcept;
    void scaleSegments (float factor) noexcept;

    float beatStep = 0.01f;
};

} // namespace torvane_engine
