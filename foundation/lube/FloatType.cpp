/*
 * Creates the shared float type once, even when threads race for it.
 */
#include "foundation/lube/FloatType.h"

namespace lube
{

const FloatType& FloatType::getInstance()
{
    static const auto* const instance = new FloatType();
    return *instance;
}

} // namespace lube
