#pragma once

#include "foundation/lube/LogicValueEditor.h"
#include "foundation/lube/PrettyBoolType.h"

namespace lube
{

/** The toggle-button editor of check-box booleans: it takes exactly the values of that type. Message
    thread only. */
class PrettyBoolType::Editor : public LogicValueEditor
{
public:
    /** An off, disabled toggle button. Message thread only. */
    Editor() = default;

    /** Whether the value's type is exactly the check-box boolean. Message thread only. */
    bool canEdit (const Value* value) const override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace lube
