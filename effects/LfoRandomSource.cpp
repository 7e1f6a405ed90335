/*
 * Seeds from whole seconds, so sources seeded within the same second draw identical values.
 */
#include "effects/LfoRandomSource.h"

#include <ctime>

namespace xfx
{

void LfoRandomSource::seedWithTime() noexcept
{
    seed (static_cast<uint32_t> (std::time (nullptr)));
}

} // namespace xfx
