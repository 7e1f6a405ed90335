#include "foundation/lube/Int16Type.h"

namespace lube
{

const Int16Type& Int16Type::getInstance()
{
    static const auto* const instance = new Int16Type();
    return *instance;
}

} // namespace lube
