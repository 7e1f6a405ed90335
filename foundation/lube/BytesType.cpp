/*
 * Gives 64-bit byte counts a readable size text and an editor of their own; one shared instance
 * lets other code recognise the type by its address.
 */
#include "foundation/lube/BytesType.h"

#include "foundation/lube/BytesEditor.h"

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
    return new BytesEditor();
}

bool BytesType::acceptsEditor (const ValueData&, const ValueEditor* editor) const
{
    // A null editor or one of another class gives a null cast and is refused; a class derived from
    // BytesEditor passes.
    return dynamic_cast<const BytesEditor*> (editor) != nullptr;
}

} // namespace lube
