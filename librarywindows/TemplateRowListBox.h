#pragma once

#include "skin/style/LayoutComponentStyle.h"
#include "skin/tree/LayoutComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace samples
{

/** The list of one browser column: rows drawn by skin components built from a cell template and filled
    with the row's values, above it an optional search bar (search field, clear button "x", sort and
    filter selectors), row scripts run on click and double click, and rows dragged out as a text. What
    the rows come from is the subclass's: the library's views or a folder listing. Message thread only. */
class TemplateRowListBox : public juce::Component,
                           public juce::ListBoxModel,
                           public juce::Button::Listener,
                           public juce::TextEditor::Listener,
                           public juce::ComboBox::Listener,
                           public juce::Timer,
                           public juce::AsyncUpdater,
                           public juce::ComponentListener
{
public:
    /** The children with their colours; the selectors take the widths given, scripts run under the source
        name. Message thread only. */
    TemplateRowListBox (int sortSelectorWidth, int filterSelectorWidth, const juce::String& scriptSourceName);

    /** Deletes the template component before the children. Message thread only. */
    ~TemplateRowListBox() override;

    /** Takes the row template (skin text), builds the template component and its keys, and updates the
        list shortly after. Message thread only. */
    void setCellTemplate (const juce::String& text);

    /** The row template text. Message thread only. */
    const juce::String& getCellTemplate() const noexcept { return cellTemplate; }

    /** Fills the sort selector from "label:clause" entries, each as an ASC and a DESC item, and selects the
        first shortly after. Message thread only. */
    void setSortColumns (const juce::StringArray& entries);

    /** Fills the filter selector from "label:condition" entries, selects the first shortly after, and shows
        it only with items. Message thread only. */
    void setUserFilterableColumns (const juce::StringArray& entries);

    /** Shows or hides the search bar. Message thread only. */
    void setSearchBarVisible (bool shouldBeVisible);

    /** The list's last selected row, or -1. Message thread only. */
    int getLastRowSelected() const { return list.getLastRowSelected(); }

    /** Deselects every row. Message thread only. */
    void deselectAllRows() { list.deselectAllRows(); }

    /** The parts, for the browsers and the tests. Message thread only. */
    juce::ListBox& getList() noexcept { return list; }
    juce::TextEditor& getSearchField() noexcept { return searchField; }
    juce::TextButton& getClearButton() noexcept { return clearButton; }
    juce::ComboBox& getSortSelector() noexcept { return sortSelector; }
    juce::ComboBox& getFilterSelector() noexcept { return filterSelector; }
    const juce::StringArray& getSortClauses() const noexcept { return sortClauses; }
    const juce::StringArray& getUserFilters() const noexcept { return userFilters; }
    const juce::StringArray& getTemplateKeys() const noexcept { return templateKeys; }
    maquillage::LayoutComponent* getTemplateComponent() const noexcept { return templateComponent.get(); }

    /** The number of rows of the source (none here: the list asks while it is being made). Message
        thread only. */
    int getNumRows() override { return 0; }

    /** Draws nothing: the row components cover the rows. Message thread only. */
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}

    /** The row's component, built from the template or refilled. Message thread only. */
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;

    /** Tells the listeners, last added first. Message thread only. */
    void selectedRowsChanged (int lastRowSelected) override;

    /** The rows as a text (see describeRows). Message thread only. */
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    /** Runs the template's "onClick" script with the row's values. Message thread only. */
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;

    /** Runs the template's "onDblClick" script with the row's values. Message thread only. */
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;

    /** "x" empties the search text, telling the field's listeners. Message thread only. */
    void buttonClicked (juce::Button* button) override;

    /** Restarts the 200 ms pause, or applies an empty text at once. Message thread only. */
    void textEditorTextChanged (juce::TextEditor& editor) override;

    /** Applies the selected sort clause or user filter. Message thread only. */
    void comboBoxChanged (juce::ComboBox* box) override;

    /** Applies the search text after the pause. Message thread only. */
    void timerCallback() override;

    /** Updates the list's content. Message thread only. */
    void handleAsyncUpdate() override;

    /** A resized row component is laid out again at its new size. Message thread only. */
    void componentMovedOrResized (juce::Component& component, bool moved, bool resized) override;

    /** Places the search bar and the list. Message thread only. */
    void resized() override;

protected:
    /** The text of a row's column. */
    virtual juce::String getRowValue (int row, const juce::String& column) = 0;
    /** Whether the key is one the rows' source fills in itself. */
    virtual bool isProgramKey (const juce::String& key) const = 0;
    /** Sets such a key's value in the arguments. */
    virtual void setProgramArgument (const juce::String& key, juce::StringPairArray& arguments) const = 0;
    /** Around the reads of one row's values. */
    virtual void beginRowRead() {}
    virtual void endRowRead() {}
    /** The search text after the pause. */
    virtual void applySearchText (const juce::String& text) = 0;
    /** The sort clause's tokens (column, direction). */
    virtual void applySort (const juce::StringArray& tokens) = 0;
    /** The user filter's tokens. */
    virtual void applyUserFilter (const juce::StringArray& tokens) = 0;
    /** The drag text of the rows, in ascending row order. */
    virtual juce::String describeRows (const juce::SparseSet<int>& rows) = 0;
    /** Tells the listeners of the selection. */
    virtual void notifySelection (int lastRowSelected) = 0;

    /** After the source was attached: the template's height as row height, the first row shown. */
    void adoptTemplateRowHeight();

    /** The row's values for every template key (the program keys from the source); escaped for scripts
        when asked. */
    juce::StringPairArray makeRowArguments (int row, bool forScript);

    /** The scrolling list, whose model this is. */
    juce::ListBox list;

private:
    std::unique_ptr<maquillage::LayoutComponent> makeRowComponent() const;
    void fitToTemplate (maquillage::LayoutComponent& row, bool argumentsChanged);
    void runRowScript (int row, bool doubleClick);

    bool searchBarShown = false;
    juce::StringArray sortClauses, userFilters;
    juce::TextEditor searchField;
    juce::TextButton clearButton{"x"};
    juce::ComboBox sortSelector, filterSelector;
    juce::String cellTemplate;
    std::unique_ptr<juce::XmlElement> templateXml;
    std::unique_ptr<maquillage::LayoutComponent> templateComponent;
    maquillage::LayoutComponentStyle templateStyle;
    juce::StringArray templateKeys;
    const int sortWidth, filterWidth;
    const juce::String scriptSource;

    JUCE_DECLARE_NON_COPYABLE (TemplateRowListBox)
};

} // namespace samples
