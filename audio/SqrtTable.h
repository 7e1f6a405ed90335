#pragma once

namespace bpm_analysis
{

/** Entries of the square-root table: entry k holds √(k / 4000), covering 0 <= x < 50. */
constexpr int kSqrtTableSize = 200000;

/** Takes a use of the process-wide square-root table, building it (single precision) when it is absent. The
    table lives until its last user releases it. Any thread but the audio thread; allocates; takes a lock. */
void acquireSqrtTable();

/** Gives a use back; the last one frees the table. A release without a use does nothing. Any thread but the
    audio thread; takes a lock. */
void releaseSqrtTable();

/** The table, or null while absent. Any thread, lock-free. */
const float* getSqrtTable() noexcept;

/** √v from the table for 0 <= v < 50 (the entry at v × 4000 truncated), from sqrtf otherwise, and also while
    the table is absent; NaN never indexes the table. The caller holds a use while it reads. Any thread,
    lock-free. */
float tableSqrt (float v) noexcept;

} // namespace bpm_analysis
