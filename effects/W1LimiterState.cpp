#include "effects/W1LimiterState.h"

namespace fx
{

W1LimiterState::W1LimiterState() : core (std::make_unique<W1LimiterCore>())
{
    core->reset();
    // -30 dB to 0 dB, -30 dB to about +6 dB, 1 ms to 5 s.
    ranges.push_back ({0.03162277660168379, 1.0, 1.0});
    ranges.push_back ({0.03162277660168379, 2.0, 1.0});
    ranges.push_back ({0.001, 5.0, 0.2});
    core->setParameters (1.0, 1.0, 0.2, 44100.0);
}

void W1LimiterState::applyParameters() noexcept
{
    core->setParameters (ranges[threshold].get(), ranges[ceiling].get(), ranges[release].get(),
                         sampleRate.load (std::memory_order_relaxed));
}

} // namespace fx
