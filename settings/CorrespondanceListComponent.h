#pragma once

#include "settings/ComboListModel.h"
#include "settings/FilterUpdater.h"
#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** Edits a string value holding the association document (see ComboListModel): one row per audio
    effect, each choosing the video effect that goes with it, and a "Reset Defaults" button. Every change
    stores the whole document; the value's owner answers the text "reload" with its default document,
    which is also asked for when the value is empty at construction. Message thread only. */
class CorrespondanceListComponent : public juce::Component,
                                    public PropertyComponent,
                                    public FilterUpdater,
                                    private juce::Button::Listener
{
public:
    /** Binds to the value and shows its document, 540 × 380 pixels. Message thread only. */
    explicit CorrespondanceListComponent (PropertyValue& value);

    /** Deletes the list, then the model and the button, then leaves the value. Message thread only. */
    ~CorrespondanceListComponent() override;

    /** Shows the value's document again. Message thread only. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Stores the model's document. Message thread only. */
    void filterChanged() override;

    /** The list over the buttons' 20-pixel strip, the button in the right quarter. Message thread only. */
    void resized() override;

    /** The rows. */
    ComboListModel& getModel() noexcept { return *model; }

    /** The list. */
    juce::ListBox& getListBox() noexcept { return *listBox; }

    /** "Reset Defaults". */
    juce::TextButton& getResetButton() noexcept { return *resetButton; }

private:
    std::unique_ptr<ComboListModel> model;
    std::unique_ptr<juce::ListBox> listBox;
    std::unique_ptr<juce::TextButton> resetButton;

    void buttonClicked (juce::Button*) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CorrespondanceListComponent)
};

} // namespace settings
