/*
 * Hands out one shared instance, built on the first call.
 */
#include "effects/InvalidTweak.h"

namespace fx
{

InvalidTweak& InvalidTweak::get() noexcept
{
    static InvalidTweak instance;
    return instance;
}

} // namespace fx
