#pragma once

#include "control/ChannelChoices.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>

namespace control
{

/** The drop-down list in the mapping editors from which the user picks the device channel a mapping
    addresses. Filled from a ChannelChoices list (the control centre's fillChannelChoices); the editors read
    the chosen channel back. Message thread only, like every component. */
class ChannelChooser : public juce::ComboBox
{
public:
    /** An empty chooser named "ChannelChooser". Message thread. */
    ChannelChooser();

    /** Keeps a copy of the choices and shows them as the items, the list's selected entry chosen without
        telling the listeners (they hear only, asynchronously, that the old items were cleared). Message
        thread. */
    void setChoices (const ChannelChoices& choices);

    /** The channel of the chosen item; 0 while no item is chosen. Message thread. */
    int32_t getSelectedChannel() const;

private:
    ChannelChoices choices;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChannelChooser)
};

} // namespace control
