/*
 * Hands out the single uint32 type object that values compare by address.
 */
#include "foundation/lube/Uint32Type.h"

namespace lube
{

const Uint32Type& Uint32Type::getInstance()
{
    static const auto* const instance = new Uint32Type();
    return *instance;
}

} // namespace lube
