#include "foundation/lube/Int8Type.h"

namespace lube
{

const Int8Type& Int8Type::getInstance()
{
    static const auto* const instance = new Int8Type();
    return *instance;
}

} // namespace lube
