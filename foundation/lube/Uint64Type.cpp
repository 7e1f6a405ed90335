/*
 * Keeps one uint64 type object on the heap, beyond static destruction.
 */
#include "foundation/lube/Uint64Type.h"

namespace lube
{

const Uint64Type& Uint64Type::getInstance()
{
    static const auto* const instance = new Uint64Type();
    return *instance;
}

} // namespace lube
