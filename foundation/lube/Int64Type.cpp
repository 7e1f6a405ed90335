#include "foundation/lube/Int64Type.h"

namespace lube
{

const Int64Type& Int64Type::getInstance()
{
    static const auto* const instance = new Int64Type();
    return *instance;
}

} // namespace lube
