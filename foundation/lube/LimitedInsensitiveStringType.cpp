#include "foundation/lube/LimitedInsensitiveStringType.h"

namespace lube
{

const LimitedInsensitiveStringType& LimitedInsensitiveStringType::getInstance()
{
    static const auto* const instance = new LimitedInsensitiveStringType();
    return *instance;
}

juce::String LimitedInsensitiveStringType::normalise (const juce::String& text) const
{
    return text.substring (0, 256).replaceCharacters ("\n\r", "  ");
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
    return nullptr;
}

} // namespace lube
