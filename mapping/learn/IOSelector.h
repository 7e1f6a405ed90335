#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The base of the device selectors of the set-up pages: it polls the available devices on a timer and
    keeps the selection while the device is still there. Message thread only. */
class IOSelector : public juce::Component, private juce::Timer
{
public:
    /** Polls every periodMs; 0 never polls. */
    explicit IOSelector (int periodMs)
    {
        if (periodMs != 0)
            startTimer (periodMs);
    }

    ~IOSelector() override { stopTimer(); }

    /** The selected device's name and the selector's extra text. */
    virtual void getSelection (juce::String& deviceName, juce::String& extra) = 0;

    /** Selects the device of that name. */
    virtual void selectDevice (const juce::String& name) = 0;

    /** Shows whether the named device is selected and present. */
    virtual void showSelectionState (const juce::String& name) = 0;

    /** Lists the devices again. */
    virtual void refreshDevices() = 0;

private:
    void timerCallback() override { refreshDevices(); }

    JUCE_DECLARE_NON_COPYABLE (IOSelector)
};

} // namespace control
