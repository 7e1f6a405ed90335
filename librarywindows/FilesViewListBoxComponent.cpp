/*
 * Shows a folder view's rows in a template list and passes the user's actions back to the view. A
 * change in the view only schedules an update; the update then redraws the list and decides
 * whether the grant button covers it. A click on that button asks for access again, and the
 * refresh this causes returns by the same path.
 */
#include "librarywindows/FilesViewListBoxComponent.h"

namespace samples
{

FilesViewListBoxComponent::FilesViewListBoxComponent (FilesView* listedView)
    : TemplateRowListBox (110, 110, "FilesViewListBoxComponent"), view (listedView)
{
    grantButton.setButtonText (TRANS ("Grant Access"));
    addChildComponent (grantButton);
    grantButton.addListener (this);
}

FilesViewListBoxComponent::~FilesViewListBoxComponent()
{
    if (view != nullptr)
        view->removeListener (this);
}

void FilesViewListBoxComponent::attachView()
{
    // Kept out of the constructor, because the view calls back at once.
    if (view != nullptr)
        view->addListener (this);

    adoptTemplateRowHeight();
}

void FilesViewListBoxComponent::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    listeners.addIfNotAlreadyThere (listener);
    listener->listBoxSelectionChanged (this, getLastRowSelected());
}

int FilesViewListBoxComponent::getNumRows()
{
    return view != nullptr ? view->getRowCount() : 0;
}

void FilesViewListBoxComponent::filesViewChanged()
{
    // Several refreshes before the message loop runs end in one update of the list.
    triggerAsyncUpdate();
}

void FilesViewListBoxComponent::buttonClicked (juce::Button* button)
{
    // The view needs no null check here: handleAsyncUpdate shows the button only when there is
    // one.
    if (button == &grantButton)
        view->checkAccess (true);
    else
        TemplateRowListBox::buttonClicked (button);
}

void FilesViewListBoxComponent::handleAsyncUpdate()
{
    TemplateRowListBox::handleAsyncUpdate();
    const bool denied = view != nullptr && !view->hasAccess();

    if (denied)
        grantButton.setButtonText (TRANS ("Click to grant access to") + TRANS (":") + "\n" +
                                   juce::File (view->getRootFolder()).getFileName() + "/");

    grantButton.setVisible (denied);
    // Showing the button does not change the list's own size, so the layout is run by hand to
    // place it.
    resized();
}

void FilesViewListBoxComponent::resized()
{
    TemplateRowListBox::resized();

    if (grantButton.isVisible() && view != nullptr && !view->hasAccess())
        grantButton.setBounds (getLocalBounds().withSizeKeepingCentre (170, 80));
}

juce::String FilesViewListBoxComponent::getRowValue (int row, const juce::String& column)
{
    return view->getValue (row, column);
}

bool FilesViewListBoxComponent::isProgramKey (const juce::String& key) const
{
    return FilesView::isProgramKey (key);
}

void FilesViewListBoxComponent::setProgramArgument (const juce::String& key,
                                                    juce::StringPairArray& arguments) const
{
    FilesView::setProgramArgument (key, arguments);
}

void FilesViewListBoxComponent::applySort (const juce::StringArray& tokens)
{
    // A missing direction reads as an empty token and so means descending.
    view->setSort (tokens[0], tokens[1] == "ASC", false);
}

juce::String FilesViewListBoxComponent::describeRows (const juce::SparseSet<int>& rows)
{
    juce::StringArray paths;

    // rows[i] is the i-th selected row, not row i: with rows 0 and 2 selected, the paths of 0 and
    // 2 are joined.
    for (int i = 0; i < rows.size(); ++i)
        paths.add (view->getFilePath (rows[i]));

    return "filesystem:" + paths.joinIntoString (", ");
}

void FilesViewListBoxComponent::notifySelection (int lastRowSelected)
{
    // Counts down, so a listener that removes itself does not shift those still to be told.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->listBoxSelectionChanged (this, lastRowSelected);
}

} // namespace samples
