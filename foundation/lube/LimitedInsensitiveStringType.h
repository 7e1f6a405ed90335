#pragma once

#include "foundation/lube/StringType.h"

namespace lube
{

class CaseSensitiveStringClassifier;

/** A single-line text of at most 256 characters compared ignoring case; it also makes classifiers of texts.
 */
class LimitedInsensitiveStringType : public StringType
{
public:
    /** The text editor of this type (a lube::TextValueEditor of the widget toolkit). */
    class Editor;

    /** The process-wide instance, created on first use and never destroyed. Any thread. */
    static const LimitedInsensitiveStringType& getInstance();

    /** Edited with this type's own editor class, recognised exactly. Message thread. */
    [[nodiscard]] ValueEditor* createEditor (const ValueData& data) const override;
    bool acceptsEditor (const ValueData& data, const ValueEditor* editor) const override;

    /** Cut, then flattened; in place trimmed, cut, trimmed again, then flattened. */
    juce::String normalise (const juce::String& text) const override;
    juce::String normaliseInPlace (const juce::String& text) const override;
    int compareTexts (const juce::String& a, const juce::String& b) const override;
    /** Classifiable with a case-sensitive set of texts: a new, empty lube::CaseSensitiveStringClassifier. */
    bool isClassifiable (const ValueData& data) const override;
    [[nodiscard]] Classifier* createClassifier (const ValueData& data) const override;

protected:
    LimitedInsensitiveStringType() = default;
};

} // namespace lube
