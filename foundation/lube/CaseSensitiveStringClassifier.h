#pragma once

#include "foundation/lube/Classifier.h"
#include "foundation/lube/Values.h"

#include <set>

namespace lube
{

/** Classifies values by their text form, compared case-sensitively by code point: two texts that differ
    only in letter case are two classes, and upper-case ASCII letters sort before lower-case ones. Thread
    that owns the classifier. */
class CaseSensitiveStringClassifier : public Classifier
{
public:
    /** No classes. */
    CaseSensitiveStringClassifier();
    ~CaseSensitiveStringClassifier() override;

    /** Adds the value's text form (through its own type), once. */
    void classify (const Value& value) override;
    /** One String value per class, in ascending order. */
    const Values& getClasses() override;
    /** The classes become the text forms of the list's values; answers the list's size. */
    int setClasses (const Values& values) override;
    /** Whether the value's text form is a class (exact). */
    bool contains (const Value& value) const override;

private:
    struct CodePointOrder
    {
        bool operator() (const juce::String& a, const juce::String& b) const { return a.compare (b) < 0; }
    };

    std::set<juce::String, CodePointOrder> classes;
    Values classList;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CaseSensitiveStringClassifier)
};

} // namespace lube
