#pragma once

#include "settings/LocalisedButton.h"

namespace babylon
{

/** A text button that follows the interface language. Message thread only. */
class LocalisedTextButton final : public LocalisedButton<juce::TextButton>
{
public:
    using LocalisedButton::LocalisedButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedTextButton)
};

} // namespace babylon
