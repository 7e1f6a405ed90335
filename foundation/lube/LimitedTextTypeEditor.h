#pragma once

#include "foundation/lube/StringTypeEditor.h"
#include "foundation/lube/LimitedTextType.h"

namespace lube
{

/** The multi-line, word-wrapping editor of limited texts; typing stops at 256 characters. Message thread
 * only. */
class LimitedTextType::Editor : public StringType::Editor
{
public:
    /** An empty field. Message thread only. */
    Editor();

    /** Whether the value's type is exactly one this editor takes. Message thread only. */
    bool acceptsValue (const Value* value) const override;
    /** Stores a text that differs exactly from the value's; always true. Message thread only. */
    bool commitText (const juce::String& text, Value* value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace lube
