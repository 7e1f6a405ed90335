#include "foundation/lube/CaseInsensitiveStringType.h"

namespace lube
{

const CaseInsensitiveStringType& CaseInsensitiveStringType::getInstance()
{
    static const auto* const instance = new CaseInsensitiveStringType();
    return *instance;
}

int CaseInsensitiveStringType::compareTexts (const juce::String& a, const juce::String& b) const
{
    return a.compareIgnoreCase (b);
}

} // namespace lube
