/*
 * Turns the navigation steps of a skin element into a chain of database views, each with its own
 * list, and walks that chain as rows are chosen. initialise picks the display style and hands each
 * step to addColumn, which sets up the view's query before a list is attached to it. A selection
 * then runs through listBoxSelectionChanged, where the chosen row's id becomes the navigation term
 * of the next column's view. The shared currentColumn decides which list may navigate; both a
 * selection and the sliding panel move it.
 */
#include "librarywindows/DatabaseColumnNavigationComponent.h"

#include "librarywindows/BrowserSupport.h"

#include "library/Collection.h"
#include "library/Database.h"

namespace samples
{

DatabaseColumnNavigationComponent::ColumnNavigation::ColumnNavigation (Database& owner)
    : view (owner.createView()), database (owner)
{
}

DatabaseColumnNavigationComponent::ColumnNavigation::~ColumnNavigation()
{
    // The list's destructor takes itself off the view's listeners, so the view must still exist at
    // that point.
    listBox.reset();
    database.deleteView (view);
}

DatabaseColumnNavigationComponent::DatabaseColumnNavigationComponent() = default;

DatabaseColumnNavigationComponent::~DatabaseColumnNavigationComponent()
{
    // The panel shows the lists but the columns own them, so the panel goes before they do.
    panel.reset();

    for (int i = columns.size(); --i >= 0;)
        columns.remove (i);
}

void DatabaseColumnNavigationComponent::initialise (const maquillage::LayoutComponentStyle& style,
                                                    const juce::String&, maquillage::SkinSource* source,
                                                    maquillage::GuiActionManager*,
                                                    const juce::XmlElement* elementOrNull)
{
    // A null element is replaced by an empty one, so the loop below finds no children and no
    // column is added.
    const juce::XmlElement none ("none");
    const auto& element = elementOrNull != nullptr ? *elementOrNull : none;
    // Without a collection the database stays null, and addColumn then skips the steps.
    if (auto* collection = Collection::getInstance())
        database = collection->getDatabase();

    browser_support::applyListBackground (*this, style);

    // Children take effect in document order. A displayStyle param has to precede the steps,
    // because addColumn decides at once whether a list goes into the panel or straight into the
    // browser.
    for (auto* child : element.getChildIterator())
    {
        if (child->hasTagName ("param"))
        {
            if (child->getStringAttribute ("name") != "displayStyle" || !child->hasAttribute ("value"))
                continue;

            const auto value = child->getStringAttribute ("value");

            if (value == "slider")
            {
                displayStyle = browser_support::sliderStyle;
                panel = browser_support::makeColumnPanel (style, source, *this);
                addAndMakeVisible (*panel);
            }
            else if (value == "columns")
            {
                displayStyle = browser_support::columnsStyle;
            }
        }
        else if (child->hasTagName ("navigationStep"))
        {
            Step step;
            browser_support::forEachParameter (
                *child,
                [&step] (const juce::String& name, const juce::String& value, const juce::XmlElement& param)
                {
                    using browser_support::splitList;

                    if (name == "tableName")
                        step.tableName = value;
                    else if (name == "joinDirective")
                        step.joinDirective = value;
                    else if (name == "navigationColumn")
                        step.navigationColumns = splitList (value);
                    else if (name == "navigationTerm")
                        step.navigationTerms = splitList (value);
                    else if (name == "filterColumn")
                        step.filterColumns = splitList (value);
                    else if (name == "filterTerm")
                        step.filterTerms = splitList (value);
                    else if (name == "sortColumns")
                        step.sortColumns = splitList (value);
                    else if (name == "userFilterableColumns")
                        step.userFilterableColumns = splitList (value);
                    else if (name == "distinct")
                        step.distinct = value;
                    else if (name == "whereQuery")
                        step.whereQuery = value;
                    else if (name == "includeWildcardEntry")
                    {
                        step.includeWildcardEntry = browser_support::readFlag (value);
                        step.wildcardText = param.getStringAttribute ("text");
                    }
                });
            step.cellTemplate = browser_support::readCellTemplate (*child);
            addColumn (step);
        }
    }

    resized();
}

// Adds nothing for a step without a cell template or while there is no database. The column joins
// the chain only once its view and list are fully set up.
void DatabaseColumnNavigationComponent::addColumn (const Step& step)
{
    if (database == nullptr || step.cellTemplate.isEmpty())
        return;

    auto column = std::make_unique<ColumnNavigation> (*database);
    auto* view = column->view;
    view->setQuery (step.tableName, step.navigationTerms, step.navigationColumns, step.filterTerms,
                    step.filterColumns, {}, true, step.joinDirective, step.distinct,
                    step.includeWildcardEntry);
    view->setWildcardText (step.wildcardText);
    view->setWhereQuery (step.whereQuery);

    column->listBox = std::make_unique<DatabaseViewListBoxComponent> (view);
    auto& list = *column->listBox;
    list.setName (getName() + "-" + step.tableName);
    list.setCellTemplate (step.cellTemplate);
    list.setSortColumns (step.sortColumns);
    list.setUserFilterableColumns (step.userFilterableColumns);
    // Typed search text becomes the view's filter terms, so the bar is shown only when the step
    // names filter columns.
    list.setSearchBarVisible (!step.filterColumns.isEmpty());
    list.attachView();
    // addListener reports the selection at once. The column is not in columns yet, so
    // listBoxSelectionChanged does not take this list for the current one and returns.
    list.addListener (this);

    if (displayStyle == browser_support::sliderStyle && panel != nullptr)
        panel->addPanel (step.tableName, &list);
    else
        addAndMakeVisible (list);

    columns.add (column.release());
    resized();
}

void DatabaseColumnNavigationComponent::listBoxSelectionChanged (DatabaseViewListBoxComponent* listBox,
                                                                 int lastRowSelected)
{
    auto* current = columns[currentColumn];

    // An index out of range gives a null column. Only the current list navigates, and the last one
    // has nowhere to go: with three columns, currentColumn 2 stops here.
    if (current == nullptr || current->listBox.get() != listBox || currentColumn >= columns.size() - 1)
        return;

    auto* view = current->view;
    const auto id = view->getRowId (lastRowSelected);

    if (id == DatabaseView::noRowId)
        return;

    // With no filter columns, index 0 yields an empty string and the label consists of the count
    // alone, such as " (12)".
    const auto labelColumn = view->getFilterColumns()[0];
    auto label = labelColumn.isNotEmpty() ? view->getValue (lastRowSelected, labelColumn) : juce::String();
    auto* next = columns[currentColumn + 1];
    // Row id 42 passes the single term "42"; an id below -1 passes an empty term list instead.
    next->view->setNavigationTerms (id < -1 ? juce::StringArray() : juce::StringArray (juce::String (id)),
                                    true);
    // The count is read after the new terms are set, so it belongs to the new selection: "Jazz"
    // with 12 rows gives "Jazz (12)".
    label << " (" << next->view->getRowCount() << ")";

    if (panel != nullptr && displayStyle == browser_support::sliderStyle)
        panel->setPanelTitle (currentColumn + 1, label);

    // Set here and not left to currentPanelChanged, since the columns style has no panel to report
    // the move.
    currentColumn = currentColumn + 1;

    if (panel != nullptr && displayStyle == browser_support::sliderStyle)
        panel->showPanel (currentColumn);

    // currentColumn has already moved on, so a selection callback caused by this comes from a list
    // that is no longer current and is ignored.
    listBox->deselectAllRows();
}

// Going back lowers currentColumn, which lets the earlier list navigate again.
void DatabaseColumnNavigationComponent::currentPanelChanged (int index)
{
    // The panel tells a new listener its current index, -1 while it has no panels.
    if (index >= 0)
        currentColumn = index;
}

void DatabaseColumnNavigationComponent::resized()
{
    // The style decides, not the mere existence of a panel: a null panel makes layoutColumns place
    // the lists side by side.
    browser_support::layoutColumns (
        *this, displayStyle == browser_support::sliderStyle ? panel.get() : nullptr, columns);
}

} // namespace samples
