/*
 * Creates the shared double type once, even when threads race for it.
 */
#include "foundation/lube/DoubleType.h"

namespace lube
{

const DoubleType& DoubleType::getInstance()
{
    static const auto* const instance = new DoubleType();
    return *instance;
}

} // namespace lube
