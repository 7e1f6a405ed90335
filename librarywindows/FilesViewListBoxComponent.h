#pragma once

#include "librarywindows/FilesView.h"
#include "librarywindows/TemplateRowListBox.h"

namespace samples
{

/** The list of one column of the file browser: the entries of a folder view drawn with the skin's row
    template, with the row scripts and the drag text "filesystem:path, path". Its search bar's parts do
    not change the listing. Where the build restricts file access and the folder is not readable, a
    "Grant Access" button asks for it. Message thread only. */
class FilesViewListBoxComponent : public TemplateRowListBox, public FilesView::Listener
{
public:
    /** Hears the list's selection. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        /** The selection changed; lastRowSelected is the list's last selected row (-1: none). */
        virtual void listBoxSelectionChanged (FilesViewListBoxComponent* listBox, int lastRowSelected) = 0;
    };

    /** A list over the view (not owned; it must outlive the list). Message thread only. */
    explicit FilesViewListBoxComponent (FilesView* view);

    /** Stops listening to the view. Message thread only. */
    ~FilesViewListBoxComponent() override;

    /** Listens to the view (which tells it at once), takes the template's row height and shows the first
        row. Message thread only. */
    void attachView();

    /** Adds a listener unless listed and tells it the current selection at once. Message thread only. */
    void addListener (Listener* listener);

    /** Removes a listener. Message thread only. */
    void removeListener (Listener* listener) { listeners.removeAllInstancesOf (listener); }

    /** The view listed, and the grant button. Message thread only. */
    FilesView* getView() const noexcept { return view; }
    juce::TextButton& getGrantButton() noexcept { return grantButton; }

    /** The view's row count. Message thread only. */
    int getNumRows() override;

    /** Updates the list shortly after. Message thread only. */
    void filesViewChanged() override;

    /** The grant button checks access again; the others as in every template list. Message thread only. */
    void buttonClicked (juce::Button* button) override;

    /** Updates the list and the grant button. Message thread only. */
    void handleAsyncUpdate() override;

    /** Places the bar and list, and centres a shown grant button. Message thread only. */
    void resized() override;

protected:
    juce::String getRowValue (int row, const juce::String& column) override;
    bool isProgramKey (const juce::String& key) const override;
    void setProgramArgument (const juce::String& key, juce::StringPairArray& arguments) const override;
    void applySearchText (const juce::String&) override {}
    void applySort (const juce::StringArray& tokens) override;
    void applyUserFilter (const juce::StringArray&) override {}
    juce::String describeRows (const juce::SparseSet<int>& rows) override;
    void notifySelection (int lastRowSelected) override;

private:
    juce::Array<Listener*> listeners;
    FilesView* view;
    juce::TextButton grantButton;

    JUCE_DECLARE_NON_COPYABLE (FilesViewListBoxComponent)
};

} // namespace samples
