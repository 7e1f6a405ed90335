/*
 * Accepts a value by comparing type addresses, so subclasses of PrettyBoolType are refused.
 */
#include "foundation/lube/PrettyBoolTypeEditor.h"

namespace lube
{

bool PrettyBoolType::Editor::canEdit (const Value* value) const
{
    return value->getType() == &PrettyBoolType::getInstance();
}

} // namespace lube
