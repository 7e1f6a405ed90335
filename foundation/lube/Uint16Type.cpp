/*
 * Supplies the one uint16 type object, whose address identifies the type.
 */
#include "foundation/lube/Uint16Type.h"

namespace lube
{

const Uint16Type& Uint16Type::getInstance()
{
    static const auto* const instance = new Uint16Type();
    return *instance;
}

} // namespace lube
