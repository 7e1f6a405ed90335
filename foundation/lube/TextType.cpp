#include "foundation/lube/TextType.h"

namespace lube
{

const TextType& TextType::getInstance()
{
    static const auto* const instance = new TextType();
    return *instance;
}

juce::String TextType::normalise (const juce::String& text) const
{
    return text;
}

} // namespace lube
