#include "foundation/lube/Int32Type.h"

namespace lube
{

const Int32Type& Int32Type::getInstance()
{
    static const auto* const instance = new Int32Type();
    return *instance;
}

} // namespace lube
