#pragma once

#include "video/core/SyncClock.h"

#include <atomic>

namespace video_testing
{

/** The pads' media positions: the same position, set by the test, for every slot; no beat clock. */
class PadClock final : public video::SyncClock
{
public:
    /** The position set last. Render thread. */
    double getPadMediaPosition (int) override { return position.load(); }

    /** The position set last. Render thread. */
    double getPadMediaSecondPosition (int) override { return position.load(); }

    /** No beat clock. Render thread. */
    std::pair<clocks::BeatClock*, double> getBeatClock() override { return {nullptr, 0.0}; }

    std::atomic<double> position{0.0};
};

} // namespace video_testing
