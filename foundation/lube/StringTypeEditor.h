#pragma once

#include "foundation/lube/TextValueEditor.h"
#include "foundation/lube/StringType.h"

namespace lube
{

/** The single-line editor of String values; it also takes white-space-insensitive strings, which keep
    their type when committed. Message thread only. */
class StringType::Editor : public TextValueEditor
{
public:
    /** An empty field. Message thread only. */
    Editor();

    /** Whether the value's type is exactly one this editor takes. Message thread only. */
    bool acceptsValue (const Value* value) const override;
    /** The value's text. Message thread only. */
    juce::String textOf (const Value* value) const override;
    /** Every text is valid. Message thread only. */
    bool isTextValid (const juce::String& text) const override;
    /** Stores a text that differs exactly from the value's; always true. Message thread only. */
    bool commitText (const juce::String& text, Value* value) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace lube
