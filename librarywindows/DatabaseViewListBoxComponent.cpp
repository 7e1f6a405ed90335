/*
 * Connects a template-drawn list to a database view. Row counts, values and ids are read from the
 * view, while search, sort and user filter input is passed back to it. The view reports changes
 * through the two databaseView callbacks, and selections go on to the registered listeners.
 * attachView has to be called after construction, as the constructor does not subscribe to the
 * view.
 */
#include "librarywindows/DatabaseViewListBoxComponent.h"

#include "library/Database.h"

namespace samples
{

DatabaseViewListBoxComponent::DatabaseViewListBoxComponent (DatabaseView* listedView)
    : TemplateRowListBox (100, 60, "DatabaseViewListBoxComponent"), view (listedView)
{
}

DatabaseViewListBoxComponent::~DatabaseViewListBoxComponent()
{
    if (view != nullptr)
        view->removeListener (this);
}

void DatabaseViewListBoxComponent::attachView()
{
    if (view != nullptr)
        view->addListener (this);

    adoptTemplateRowHeight();
}

void DatabaseViewListBoxComponent::addListener (Listener* listener)
{
    if (listener == nullptr)
        return;

    // Adding a listener twice keeps one entry, but the second call still reports the selection.
    listeners.addIfNotAlreadyThere (listener);
    listener->listBoxSelectionChanged (this, getLastRowSelected());
}

int DatabaseViewListBoxComponent::getNumRows()
{
    return view != nullptr ? view->getRowCount() : 0;
}

void DatabaseViewListBoxComponent::databaseViewContentChanged (DatabaseView*)
{
    // Deferred, so several content changes in a row can be served by one update.
    triggerAsyncUpdate();
}

void DatabaseViewListBoxComponent::databaseViewQueryChanged (DatabaseView*)
{
    list.updateContent();
}

juce::String DatabaseViewListBoxComponent::getRowValue (int row, const juce::String& column)
{
    return view->getValue (row, column);
}

bool DatabaseViewListBoxComponent::isProgramKey (const juce::String& key) const
{
    return DatabaseView::isProgramKey (key);
}

void DatabaseViewListBoxComponent::setProgramArgument (const juce::String& key,
                                                       juce::StringPairArray& arguments) const
{
    DatabaseView::setProgramArgument (key, arguments);
}

void DatabaseViewListBoxComponent::beginRowRead()
{
    auto* database = view->getDatabase();
    // A transaction that is already open belongs to someone else. The flag records whether this
    // read opened its own, so that endRowRead commits only that one.
    ownsTransaction = database != nullptr && !database->isInTransaction();

    if (ownsTransaction)
        database->beginTransaction (true);
}

void DatabaseViewListBoxComponent::endRowRead()
{
    if (ownsTransaction)
        view->getDatabase()->commitTransaction();

    ownsTransaction = false;
}

void DatabaseViewListBoxComponent::applySearchText (const juce::String& text)
{
    // The whole text is one term: "deep bass" is not split into words.
    view->setFilterTerms (juce::StringArray (text), true);
}

void DatabaseViewListBoxComponent::applySort (const juce::StringArray& tokens)
{
    // Tokens are the column and the direction. {"name", "ASC"} sorts ascending; a missing or
    // different second token passes false.
    view->setSort (tokens[0], tokens[1] == "ASC", true);
}

void DatabaseViewListBoxComponent::applyUserFilter (const juce::StringArray& tokens)
{
    view->setUserFilter (tokens, true);
}

juce::String DatabaseViewListBoxComponent::describeRows (const juce::SparseSet<int>& rows)
{
    juce::StringArray ids;

    // rows[i] is the i-th selected row number, not an id. Selected rows with ids 4 and 9 in table
    // "songs" give "songs:4, 9".
    for (int i = 0; i < rows.size(); ++i)
        ids.add (juce::String (view->getRowId (rows[i])));

    return view->getTableName() + ":" + ids.joinIntoString (", ");
}

void DatabaseViewListBoxComponent::notifySelection (int lastRowSelected)
{
    // Runs backwards so that a listener removing itself during its callback does not shift those
    // still to be told.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->listBoxSelectionChanged (this, lastRowSelected);
}

} // namespace samples
