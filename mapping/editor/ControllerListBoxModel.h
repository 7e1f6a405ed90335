#pragma once

#include "mapping/controllers/ControllerList.h"
#include "mapping/editor/ControllerInfoWindow.h"

#include "control/Controller.h"
#include "foundation/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace control
{

/** One row of the controller list box: icon, padlock badge of a built-in controller, model, manufacturer
    and version; orange when selected. Clicks go through to the list box. Message thread. */
class Row : public juce::Component
{
public:
    explicit Row (const core::Ref<Controller>& controller = {});

    void setController (const core::Ref<Controller>& controller);
    const core::Ref<Controller>& getController() const noexcept { return controller; }

    /** The labels show the controller's record again. */
    void refresh();

    void setSelected (bool selected);
    bool isSelected() const noexcept { return selected; }

    juce::Label& getModelLabel() noexcept { return model; }
    juce::Label& getManufacturerLabel() noexcept { return manufacturer; }
    juce::Label& getVersionLabel() noexcept { return version; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    core::Ref<Controller> controller;
    bool selected = false;
    juce::Label model{"ControllerModel"}, manufacturer{"ControllerManufacturer"},
        version{"ControllerVersion"};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Row)
};

/** The rows of the visible controllers of a list that pass the search (every word in one of their Model,
    Manufacturer, Version and Publisher), with the passing hidden ones after them in the row table. A
    selection change is told as a change message unless it was made quietly (by the program rather than
    the user). A double click edits a custom controller's record. Message thread. */
class ControllerListBoxModel : public juce::ListBoxModel, public juce::ChangeBroadcaster
{
public:
    explicit ControllerListBoxModel (ControllerList& list);
    ~ControllerListBoxModel() override;

    int getNumRows() override { return rowCount; }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool isSelected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent& event) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent& event) override;
    void selectedRowsChanged (int lastRowSelected) override;

    /** Filters the rows by the words of the text. */
    void setSearchText (const juce::String& text);

    /** The list index shown at the row (passing hidden controllers follow the rows), or -1. */
    int getListIndexOfRow (int row) const;

    /** The row table position of the list index, or -1 when it does not pass. */
    int getRowOfListIndex (int index) const;

    /** Whether a row was ever clicked. */
    bool wasClicked() const noexcept { return clicked; }

    /** While set, selection changes send no change message. */
    void setSelectingQuietly (bool quiet) noexcept { quietly = quiet; }

    /** Makes the look-and-feel copy for the info window from the box's look-and-feel when it changed. */
    void updateLookAndFeelCopy (juce::LookAndFeel& boxLookAndFeel);
    juce::LookAndFeel* getLookAndFeelCopy() const noexcept { return lookAndFeelCopy.get(); }

    ControllerList& getList() const noexcept { return list; }

private:
    ControllerList& list;
    juce::StringArray tokens;
    int rowCount = 0;
    std::vector<int> rowTable;
    std::unique_ptr<juce::LookAndFeel> lookAndFeelCopy;
    // After the look-and-feel the window uses, so that it goes first.
    OwnedInfoWindow infoWindow;
    juce::LookAndFeel* copiedFrom = nullptr;
    bool clicked = false;
    bool quietly = false;

    bool matches (int index) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerListBoxModel)
};

/** The list box of a controller list: rows 68 high over a transparent background; it follows the list
    (showing every visible controller again after a change) and tells its listeners, at once, when the user
    changed the selection. Message thread. */
class ControllerListBox : public juce::ListBox,
                          public juce::ChangeBroadcaster,
                          public juce::ChangeListener,
                          public ControllerListBaseListener
{
public:
    ControllerListBox (ControllerList& list, ControllerListBoxModel& model);
    ~ControllerListBox() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void controllerListChanged (const ControllerListBase* list) override;

    /** Selects the row of the controller quietly, or clears the selection when it is not shown. */
    void selectController (const core::Ref<Controller>& controller);

    /** The controller of the selected row, or null. */
    core::Ref<Controller> getSelectedController() const;

    /** Rebuilds the rows quietly. */
    void refreshRows();

    ControllerListBoxModel& getModel() const noexcept { return model; }

private:
    ControllerList& list;
    ControllerListBoxModel& model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ControllerListBox)
};

} // namespace control
