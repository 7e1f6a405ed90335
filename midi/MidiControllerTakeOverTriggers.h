#pragma once

#include "foundation/vice/HorizontalLayoutManager.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/TriggerPin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace midi
{

/** The take-over buttons of one MIDI controller: ALL fires "allTakeOver", NONE fires "noTakeOver", both
    wired to the controller's input mapping set, which switches its fader and knob mappings to soft
    take-over or back. Locked (both disabled) for a built-in controller document. Message thread only. */
class MidiControllerTakeOverTriggers : public mapping::Chip,
                                       public juce::Button::Listener,
                                       public juce::Component
{
public:
    /** Both buttons enabled. */
    MidiControllerTakeOverTriggers();
    ~MidiControllerTakeOverTriggers() override;

    /** ALL and NONE are enabled exactly when not locked. */
    void setLocked (bool locked);
    bool isLocked() const noexcept { return lock; }

    /** The chip has no input. */
    void process (mapping::ChipPin*) override {}

    /** ALL fires "allTakeOver", NONE "noTakeOver". */
    void buttonClicked (juce::Button* button) override;

    /** ALL and NONE side by side, each half the width, 5 px in from the top and the bottom. */
    void resized() override;

    mapping::TriggerPin& getAllTakeOverPin() const noexcept { return *allTakeOver; }
    mapping::TriggerPin& getNoTakeOverPin() const noexcept { return *noTakeOver; }
    juce::TextButton& getAllButton() noexcept { return *allButton; }
    juce::TextButton& getNoneButton() noexcept { return *noneButton; }

    /** The strips alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    mapping::TriggerPin* const allTakeOver;
    mapping::TriggerPin* const noTakeOver;
    std::unique_ptr<juce::TextButton> allButton;
    std::unique_ptr<juce::TextButton> noneButton;
    bool lock = false;
    std::unique_ptr<vice::HorizontalLayoutManager> layout;

    static std::atomic<int> instanceCount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControllerTakeOverTriggers)
};

} // namespace midi
