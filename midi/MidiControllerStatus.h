#pragma once

#include "foundation/vice/HorizontalLayoutManager.h"
#include "mapping/circuit/Chip.h"
#include "mapping/circuit/LogicPin.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>

namespace midi
{

/** The status line of one MIDI controller: the switches MIDI IN, MIDI OUT and 14 BITS, whose output pins
    "enableMidiIn", "enableMidiOut" and "enableHiResMidi" are wired to the controller's mapping, and an
    Online/Offline indicator that follows the input "plugged". A switch turned on for an input that is not
    open, or for a mapping with nowhere to send, goes back off at once. 14 BITS is usable only while the
    device is plugged and the strip is not locked (a built-in controller document). Message thread only. */
class MidiControllerStatus : public mapping::Chip, public juce::Button::Listener, public juce::Component
{
public:
    /** "Offline", the switches off, unlocked, no device name. */
    MidiControllerStatus();
    ~MidiControllerStatus() override;

    /** The input device whose availability the switches are checked against (empty: no check). */
    void setDeviceName (const juce::String& name) { deviceName = name; }
    const juce::String& getDeviceName() const noexcept { return deviceName; }

    /** Shows the three switch states without notice, stores the lock, then checks availability. */
    void setToggles (bool midiIn, bool midiOut, bool hiRes, bool locked);

    bool isLocked() const noexcept { return lock; }

    /** "plugged": the indicator and which switches are usable; "hiResPinFeedback": the 14 BITS switch. */
    void process (mapping::ChipPin* pin) override;

    /** A switch sets its output pin, then availability is checked. */
    void buttonClicked (juce::Button* button) override;

    /** The four items, 100 px wide each, from the left over the whole strip. */
    void resized() override;

    mapping::LogicPin& getPluggedPin() const noexcept { return *plugged; }
    mapping::LogicPin& getMidiInPin() const noexcept { return *enableMidiIn; }
    mapping::LogicPin& getMidiOutPin() const noexcept { return *enableMidiOut; }
    mapping::LogicPin& getHiResPin() const noexcept { return *enableHiResMidi; }
    mapping::LogicPin& getHiResFeedbackPin() const noexcept { return *hiResPinFeedback; }

    juce::Label& getPlugStateLabel() noexcept { return *plugStateLabel; }
    juce::ToggleButton& getMidiInButton() noexcept { return *midiInButton; }
    juce::ToggleButton& getMidiOutButton() noexcept { return *midiOutButton; }
    juce::ToggleButton& getHiResButton() noexcept { return *hiResButton; }

    /** The item width of the four items. */
    static constexpr int itemWidth = 100;

    /** The strips alive. Any thread. */
    static int getInstanceCount() noexcept { return instanceCount.load(); }

private:
    mapping::LogicPin* const plugged;
    mapping::LogicPin* const enableMidiIn;
    mapping::LogicPin* const enableMidiOut;
    mapping::LogicPin* const enableHiResMidi;
    mapping::LogicPin* const hiResPinFeedback;

    std::unique_ptr<juce::Label> plugStateLabel;
    std::unique_ptr<juce::ToggleButton> midiInButton;
    std::unique_ptr<juce::ToggleButton> midiOutButton;
    std::unique_ptr<juce::ToggleButton> hiResButton;
    bool lock = false;
    juce::String deviceName;
    std::unique_ptr<vice::HorizontalLayoutManager> layout;

    static std::atomic<int> instanceCount;

    void checkAvailability();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiControllerStatus)
};

} // namespace midi
