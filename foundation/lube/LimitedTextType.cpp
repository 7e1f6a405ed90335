#include "foundation/lube/LimitedTextType.h"

namespace lube
{

const LimitedTextType& LimitedTextType::getInstance()
{
    static const auto* const instance = new LimitedTextType();
    return *instance;
}

juce::String LimitedTextType::normalise (const juce::String& text) const
{
    return text.substring (0, 256);
}

} // namespace lube
