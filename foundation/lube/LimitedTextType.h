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

    /** Edited with this type's own editor class, recognised exactly. Message thread. */
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

    /** Cut; in place trimmed, then cut. */
    juce::String normalise (const juce::String& text) const override;
    juce::String normaliseInPlace (const juce::String& text) const override;

protected:
    LimitedTextType() = default;
};

} // namespace lube
