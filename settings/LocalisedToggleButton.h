#pragma once

#include "settings/LocalisedButton.h"

namespace babylon
{

/** A toggle button that follows the interface language. Message thread only. */
class LocalisedToggleButton final : public LocalisedButton<juce::ToggleButton>
{
public:
    using LocalisedButton::LocalisedButton;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LocalisedToggleButton)
};

} // namespace babylon
