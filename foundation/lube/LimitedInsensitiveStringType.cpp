/*
 * Supplies the one shared type object for short single-line texts: how they are normalised and
 * ordered, and which classifier and editor serve them.
 */
#include "foundation/lube/LimitedInsensitiveStringType.h"

#include "foundation/lube/CaseSensitiveStringClassifier.h"
#include "foundation/lube/LimitedInsensitiveStringTypeEditor.h"

#include <typeinfo>

namespace lube
{

const LimitedInsensitiveStringType& LimitedInsensitiveStringType::getInstance()
{
    // The static is initialised once even if threads race here, and its fixed address lets editors
    // recognise the type by pointer.
    static const auto* const instance = new LimitedInsensitiveStringType();
    return *instance;
}

juce::String LimitedInsensitiveStringType::normalise (const juce::String& text) const
{
    return flattened (cut (text));
}

juce::String LimitedInsensitiveStringType::normaliseInPlace (const juce::String& text) const
{
    // The second trim matters when the cut lands after an inner space: 255 letters, a space and
    // more letters become 256 characters ending in that space.
    return flattened (trimmed (cut (trimmed (text))));
}

int LimitedInsensitiveStringType::compareTexts (const juce::String& a, const juce::String& b) const
{
    return a.compareIgnoreCase (b);
}

bool LimitedInsensitiveStringType::isClassifiable (const ValueData&) const
{
    return true;
}

Classifier* LimitedInsensitiveStringType::createClassifier (const ValueData&) const
{
    return new CaseSensitiveStringClassifier();
}

ValueEditor* LimitedInsensitiveStringType::createEditor (const ValueData&) const
{
    return new Editor();
}

bool LimitedInsensitiveStringType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // Null is ruled out first because typeid on a dereferenced null pointer throws; an editor of a
    // derived class is refused.
    return editor != nullptr && typeid (*editor) == typeid (Editor);
}

} // namespace lube
