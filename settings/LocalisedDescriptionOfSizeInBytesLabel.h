#pragma once

#include "settings/LocalisationListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace babylon
{

/** A label showing a translated prefix followed by a byte size as text ("1.5 KB"), rebuilt after each
    language switch. Message thread only. */
class LocalisedDescriptionOfSizeInBytesLabel : public LocalisationListener, public juce::Label
{
public:
    /** A label with the name, showing the prefix and the size. */
    LocalisedDescriptionOfSizeInBytesLabel (const juce::String& labelName, uint64_t sizeInBytes,
                                            const juce::String& prefix);

    /** Shows another size; the same size changes nothing. */
    void setSize (uint64_t sizeInBytes);

    /** Shows another prefix; the same prefix changes nothing. */
    void setPrefix (const juce::String& prefix);

    /** Rebuilds the text. */
    void localisationChanged (const Localisation* localisation) override;

    using juce::Label::setSize;

private:
    uint64_t size;
    juce::String prefixText;

    void rebuild();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedDescriptionOfSizeInBytesLabel)
};

} // namespace babylon
