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

    int compareTexts (const juce::String& a, const juce::String& b) const override;

protected:
    CaseInsensitiveStringType() = default;
};

} // namespace lube
