#pragma once

// The encodings the session, group and pad processors share for their mixer parameters.

namespace torvane_engine
{

/** Normalised gain of a dB value: clamp(10^(dB/20) × 0.5, 0, 1); 0.5 is 0 dB. Any thread. */
float decibelsToGain (double dB) noexcept;

/** dB of a normalised gain: 20 log10(2 × value); minus infinity for 0 or less. Any thread. */
double gainToDecibels (float value) noexcept;

/** A roll length in beats as a parameter value: the index of the first table entry within 0.001 of it,
    divided by 10 (1.0 when none matches). Any thread. */
float rollBeatsToValue (double beats) noexcept;

/** The table index of a roll value: value × 10 rounded to nearest, ties to even. Any thread. */
int rollValueToIndex (float value) noexcept;

/** The beats of a table index (1/16 .. 16 beats); 0 outside 0..9. Any thread. */
double rollIndexToBeats (int index) noexcept;

/** A meter level on the display scale: 0.85 at 0 dB, piecewise linear in dB down to 0 at −70 dB and
    below, no clamp above. Any thread. */
float levelToDisplay (float level) noexcept;

} // namespace torvane_engine
