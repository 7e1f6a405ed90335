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

    juce::String normalise (const juce::String& text) const override;
    int compareTexts (const juce::String& a, const juce::String& b) const override;
    /** Classifiable with a case-sensitive set of texts, which belongs to the widget toolkit: until it is part
        of the library, no classifier is made. */
    bool isClassifiable (const ValueData& data) const override;
    [[nodiscard]] Classifier* createClassifier (const ValueData& data) const override;

protected:
    LimitedInsensitiveStringType() = default;
};

} // namespace lube
