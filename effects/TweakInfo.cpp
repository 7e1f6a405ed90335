/*
 * Builds the shared invalid descriptor from the member defaults on first use.
 */
#include "effects/TweakInfo.h"

namespace fx
{

const TweakInfo& TweakInfo::invalid() noexcept
{
    static const TweakInfo instance;
    return instance;
}

} // namespace fx
