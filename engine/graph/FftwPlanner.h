#pragma once

#include <mutex>

namespace torvane_engine
{

/** The process-wide lock around FFTW's planner, which is not thread-safe: every plan is made and destroyed
    under it, at set-up, never on the audio thread. Executing a plan needs no lock. */
std::mutex& fftwPlannerLock() noexcept;

} // namespace torvane_engine
