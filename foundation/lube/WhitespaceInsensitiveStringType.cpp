/*
 * Builds the shared type object on the first call, thread-safely, and leaves it allocated.
 */
#include "foundation/lube/WhitespaceInsensitiveStringType.h"

namespace lube
{

const WhitespaceInsensitiveStringType& WhitespaceInsensitiveStringType::getInstance()
{
    static const auto* const instance = new WhitespaceInsensitiveStringType();
    return *instance;
}

} // namespace lube
