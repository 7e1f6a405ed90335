#pragma once

#include "foundation/lube/StringType.h"

namespace lube
{

/** A text of several lines, kept as given. */
class TextType : public StringType
{
public:
    /** The text editor of this type (a lube::TextValueEditor of the widget toolkit). */
    class Editor;

    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const TextType& getInstance();

    juce::String normalise (const juce::String& text) const override;

protected:
    TextType() = default;
};

} // namespace lube
