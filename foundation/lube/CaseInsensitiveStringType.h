#pragma once

#include "foundation/lube/StringType.h"

namespace lube
{

/** A single-line text compared ignoring case. */
class CaseInsensitiveStringType : public StringType
{
public:
    /** The text editor of this type (a lube::TextValueEditor of the widget toolkit). */
    class Editor;

    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const CaseInsensitiveStringType& getInstance();

    /** Edited with this type's own editor class, recognised exactly. Message thread. */
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

    int compareTexts (const juce::String& a, const juce::String& b) const override;

protected:
    CaseInsensitiveStringType() = default;
};

} // namespace lube
