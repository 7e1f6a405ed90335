#pragma once

#include "librarywindows/TemplateRowListBox.h"

#include "library/DatabaseView.h"

namespace samples
{

/** The list of one column of the library browser: the rows of a library view drawn with the skin's row
    template, searched, sorted and filtered from the search bar, with the row scripts and the drag text
    "table:id, id". Message thread only. */
class DatabaseViewListBoxComponent : public TemplateRowListBox, public DatabaseView::Listener
{
public:
    /** Hears the list's selection. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The selection changed; lastRowSelected is the list's last selected row (-1: none). */
        virtual void listBoxSelectionChanged (DatabaseViewListBoxComponent* listBox, int lastRowSelected) = 0;
    };

    /** A list over the view (not owned; it must outlive the list). Message thread only. */
    explicit DatabaseViewListBoxComponent (DatabaseView* view);

    /** Stops listening to the view. Message thread only. */
    ~DatabaseViewListBoxComponent() override;

    /** Listens to the view (which tells it at once), takes the template's row height and shows the first
        row. Message thread only. */
    void attachView();

    /** Adds a listener unless listed and tells it the current selection at once. Message thread only. */
    void addListener (Listener* listener);

    /** Removes a listener. Message thread only. */
    void removeListener (Listener* listener) { listeners.removeAllInstancesOf (listener); }

    /** The view listed. Message thread only. */
    DatabaseView* getView() const noexcept { return view; }

    /** The view's row count. Message thread only. */
    int getNumRows() override;

    /** Updates the list shortly after. Message thread only. */
    void databaseViewContentChanged (DatabaseView* changed) override;

    /** Updates the list at once. Message thread only. */
    void databaseViewQueryChanged (DatabaseView* changed) override;

protected:
    juce::String getRowValue (int row, const juce::String& column) override;
    bool isProgramKey (const juce::String& key) const override;
    void setProgramArgument (const juce::String& key, juce::StringPairArray& arguments) const override;
    void beginRowRead() override;
    void endRowRead() override;
    void applySearchText (const juce::String& text) override;
    void applySort (const juce::StringArray& tokens) override;
    void applyUserFilter (const juce::StringArray& tokens) override;
    juce::String describeRows (const juce::SparseSet<int>& rows) override;
    void notifySelection (int lastRowSelected) override;

private:
    juce::Array<Listener*> listeners;
    DatabaseView* view;
    bool ownsTransaction = false;

    JUCE_DECLARE_NON_COPYABLE (DatabaseViewListBoxComponent)
};

} // namespace samples
