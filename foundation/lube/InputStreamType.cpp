#include "foundation/lube/InputStreamType.h"

namespace lube
{

const InputStreamType& InputStreamType::getInstance()
{
    static const auto* const instance = new InputStreamType();
    return *instance;
}

} // namespace lube
