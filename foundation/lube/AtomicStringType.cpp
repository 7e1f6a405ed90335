/*
 * Hands out one shared instance; concurrent first calls get the same one.
 */
#include "foundation/lube/AtomicStringType.h"

namespace lube
{

const AtomicStringType& AtomicStringType::getInstance()
{
    static const auto* const instance = new AtomicStringType();
    return *instance;
}

} // namespace lube
