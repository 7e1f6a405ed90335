#pragma once

#include "foundation/lube/StringType.h"

namespace lube
{

/** A text of several lines and at most 256 characters. */
class LimitedTextType : public StringType
{
public:
    /** The text editor of this type (a lube::TextValueEditor of the widget toolkit). */
    class Editor;

    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const LimitedTextType& getInstance();

    juce::String normalise (const juce::String& text) const override;

protected:
    LimitedTextType() = default;
};

} // namespace lube
