#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace program
{

/** The offer dialog: an information icon, the offer's text and the buttons "Download" (Return), "Forget"
    and "Later" (Escape). A modal run that is cancelled returns `dismissed`, which counts as "Later".
    Message thread only. */
class UpdateAlertWindow : public juce::AlertWindow
{
public:
    /** The results of a modal run; 0 is what a cancelled run returns. */
    enum Result
    {
        dismissed = 0,
        download = 1,
        forget = 2,
        later = 3
    };

    /** The dialog with its buttons; the text component comes with `setMessageComponent`. */
    UpdateAlertWindow();

    /** Shows the component (owned) as the dialog's text. */
    void setMessageComponent (std::unique_ptr<juce::Component> component);

private:
    std::unique_ptr<juce::Component> message;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UpdateAlertWindow)
};

} // namespace program
