/*
 * Creates the uint8 type object once, so comparing pointers identifies it.
 */
#include "foundation/lube/Uint8Type.h"

namespace lube
{

const Uint8Type& Uint8Type::getInstance()
{
    static const auto* const instance = new Uint8Type();
    return *instance;
}

} // namespace lube
