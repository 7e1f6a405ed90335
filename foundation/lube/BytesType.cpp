#include "foundation/lube/BytesType.h"

#include "foundation/vice/FileUtilities.h"

namespace lube
{

const BytesType& BytesType::getInstance()
{
    static const auto* const instance = new BytesType();
    return *instance;
}

bool BytesType::isPrettyPrintable (const ValueData&) const
{
    return true;
}

juce::String BytesType::prettyPrint (const ValueData& data) const
{
    return vice::sizeInBytesToText (read (data));
}

bool BytesType::isEditable (const ValueData&) const
{
    return true;
}

ValueEditor* BytesType::createEditor (const ValueData&) const
{
    return nullptr;
}

bool BytesType::acceptsEditor (const ValueData&, const ValueEditor*) const
{
    return false;
}

} // namespace lube
