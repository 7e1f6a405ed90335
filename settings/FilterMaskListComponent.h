#pragma once

#include "settings/CheckedListModel.h"
#include "settings/FilterUpdater.h"
#include "settings/PropertyComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{

/** Edits a string value holding the transition document (see CheckedListModel): one check box per
    transition, and "Select None", "Select All" and "Reset Defaults" buttons. Every change stores the whole
    document; "Reset Defaults" stores the text "reload", which the value's owner answers with its default
    document. An empty value is shown as an empty list. Message thread only. */
class FilterMaskListComponent : public juce::Component,
                                public PropertyComponent,
                                public FilterUpdater,
                                private juce::Button::Listener
{
public:
    /** Binds to the value and shows its document, 540 × 380 pixels. Message thread only. */
    explicit FilterMaskListComponent (PropertyValue& value);

    /** Deletes the list, then the model and the buttons, then leaves the value. Message thread only. */
    ~FilterMaskListComponent() override;

    /** Shows the value's document again. Message thread only. */
    void propertyValueChangedAsync (const PropertyValue* value, int reason) override;

    /** Stores the model's document. Message thread only. */
    void filterChanged() override;

    /** The check boxes take the component's look as their base again. Message thread only. */
    void visibilityChanged() override;
    void lookAndFeelChanged() override;
    void parentHierarchyChanged() override;

    /** The list over the buttons' 20-pixel strip, the buttons side by side in its right part. Message
        thread only. */
    void resized() override;

    /** The rows. */
    CheckedListModel& getModel() noexcept { return *model; }

    /** The list. */
    juce::ListBox& getListBox() noexcept { return *listBox; }

    /** "Select None", "Select All" and "Reset Defaults". */
    juce::TextButton& getSelectNoneButton() noexcept { return *selectNoneButton; }
    juce::TextButton& getSelectAllButton() noexcept { return *selectAllButton; }
    juce::TextButton& getResetButton() noexcept { return *resetButton; }

private:
    /** The check boxes draw their tick boxes with the look the component has now. */
    void followLook();

    std::unique_ptr<CheckedListModel> model;
    std::unique_ptr<juce::ListBox> listBox;
    std::unique_ptr<juce::TextButton> resetButton;
    std::unique_ptr<juce::TextButton> selectAllButton;
    std::unique_ptr<juce::TextButton> selectNoneButton;

    void buttonClicked (juce::Button* button) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterMaskListComponent)
};

} // namespace settings
