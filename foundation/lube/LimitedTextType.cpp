/*
 * Supplies the one shared type object for short texts of several lines, with their normalising and
 * their editor.
 */
#include "foundation/lube/LimitedTextType.h"

#include "foundation/lube/LimitedTextTypeEditor.h"

#include <typeinfo>

namespace lube
{

const LimitedTextType& LimitedTextType::getInstance()
{
    static const auto* const instance = new LimitedTextType();
    return *instance;
}

juce::String LimitedTextType::normalise (const juce::String& text) const
{
    return cut (text);
}

juce::String LimitedTextType::normaliseInPlace (const juce::String& text) const
{
    // Trimming first keeps leading white space from using up the 256 characters; the cut can still
    // leave a space at the end.
    return cut (trimmed (text));
}

ValueEditor* LimitedTextType::createEditor (const ValueData&) const
{
    return new Editor();
}

bool LimitedTextType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    return editor != nullptr && typeid (*editor) == typeid (Editor);
}

} // namespace lube
