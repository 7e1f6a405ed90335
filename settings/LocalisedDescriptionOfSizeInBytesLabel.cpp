#include "settings/LocalisedDescriptionOfSizeInBytesLabel.h"

#include "foundation/vice/FileUtilities.h"

#include <limits>

namespace babylon
{

LocalisedDescriptionOfSizeInBytesLabel::LocalisedDescriptionOfSizeInBytesLabel (const juce::String& labelName,
                                                                                uint64_t sizeInBytes,
                                                                                const juce::String& prefix)
    : juce::Label (labelName, {}), size (sizeInBytes), prefixText (prefix)
{
    rebuild();
}

void LocalisedDescriptionOfSizeInBytesLabel::setSize (uint64_t sizeInBytes)
{
    if (sizeInBytes == size)
        return;

    size = sizeInBytes;
    rebuild();
}

void LocalisedDescriptionOfSizeInBytesLabel::setPrefix (const juce::String& prefix)
{
    if (prefix == prefixText)
        return;

    prefixText = prefix;
    rebuild();
}

void LocalisedDescriptionOfSizeInBytesLabel::localisationChanged (const Localisation*)
{
    rebuild();
}

void LocalisedDescriptionOfSizeInBytesLabel::rebuild()
{
    constexpr auto largest = static_cast<uint64_t> (std::numeric_limits<int64_t>::max());
    const auto bytes = static_cast<int64_t> (size > largest ? largest : size);
    setText (juce::translate (prefixText) + vice::sizeInBytesToText (bytes), juce::dontSendNotification);
}

} // namespace babylon
