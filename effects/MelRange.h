#pragma once

/** Hertz to mels: 1127.01048 × ln(1 + f / 700). Any thread. */
double toMel (double hz) noexcept;

/** Mels to hertz: 700 × (e^(m / 1127.01048) − 1). Any thread. */
double toHz (double mel) noexcept;

/** Maps a normalised control value to a frequency and back, evenly on the mel scale between two ends;
    neither direction clamps. A plain value. */
class MelRange
{
public:
    /** The range from minHz to maxHz (the ends differ). Any thread. */
    MelRange (double minHz, double maxHz) noexcept;

    /** Moves the lower end. Owner's thread. */
    void setMinHz (double hz) noexcept;

    /** Moves the upper end. Owner's thread. */
    void setMaxHz (double hz) noexcept;

    /** The lower end in hertz. Any thread. */
    double getMinHz() const noexcept;

    /** The upper end in hertz. Any thread. */
    double getMaxHz() const noexcept;

    /** The normalised position of a frequency; outside the range below 0 or above 1. Any thread. */
    double toNormalised (double hz) const noexcept;

    /** The frequency at a normalised position. Any thread. */
    double fromNormalised (double x) const noexcept;

private:
    double melMin;
    double melMax;
};
