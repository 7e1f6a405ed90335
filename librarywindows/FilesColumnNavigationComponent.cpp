/*
 * Browses folders as a chain of columns, each with its own file view and list, which grows as the
 * user goes deeper. initialise reads the style, an optional header component and the steps. Steps
 * that arrive while the browser is not on screen wait in pendingSteps, and a root folder set
 * before any column exists waits in pendingRootFolder; checkFirstShowing replays both. Choosing a
 * folder in the current column points the next column at it, or adds one, and showColumn then
 * makes that column current.
 */
#include "librarywindows/FilesColumnNavigationComponent.h"

#include "librarywindows/BrowserSupport.h"

#include "skin/tree/LayoutComponent.h"

namespace samples
{

FilesColumnNavigationComponent::ColumnNavigation::ColumnNavigation() : view (std::make_unique<FilesView>()) {}

FilesColumnNavigationComponent::ColumnNavigation::~ColumnNavigation()
{
    // The list was built on a pointer to the view, so it is deleted first.
    listBox.reset();
    view.reset();
}

FilesColumnNavigationComponent::FilesColumnNavigationComponent() = default;

FilesColumnNavigationComponent::~FilesColumnNavigationComponent()
{
    // The panel refers to lists that the columns own, so it is deleted before them.
    panel.reset();

    for (int i = columns.size(); --i >= 0;)
        columns.remove (i);
}

void FilesColumnNavigationComponent::initialise (const maquillage::LayoutComponentStyle& style,
                                                 const juce::String&, maquillage::SkinSource* source,
                                                 maquillage::GuiActionManager*,
                                                 const juce::XmlElement* elementOrNull)
{
    const juce::XmlElement none ("none");
    const auto& element = elementOrNull != nullptr ? *elementOrNull : none;
    browser_support::applyListBackground (*this, style);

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
                panel->setAlwaysShowHeader (true);
                panel->setHidesInactiveButtons (true);
                addAndMakeVisible (*panel);
            }
            else if (value == "columns")
            {
                displayStyle = browser_support::columnsStyle;
            }
        }
        else if (child->hasTagName ("accessoryComponent"))
        {
            // The accessory goes into the panel's header, so it is skipped unless a displayStyle
            // param with "slider" came earlier in the element.
            if (panel == nullptr)
                continue;

            // Only the first child that is not text is used; the break ends the search even when
            // nothing could be built from it.
            for (auto* accessory : child->getChildIterator())
                if (!accessory->isTextElement())
                {
                    if (auto built = browser_support::buildFromText (accessory->toString()))
                        panel->setHeaderComponent (built.release());

                    break;
                }
        }
        else if (child->hasTagName ("navigationStep"))
        {
            Step step;
            browser_support::forEachParameter (
                *child,
                [&step] (const juce::String& name, const juce::String& value, const juce::XmlElement&)
                {
                    // Only the exact text "true" turns hidden files on; "1" or "yes" leaves them
                    // off.
                    if (name == "rootDirectory")
                        step.rootFolder = value;
                    else if (name == "filesFilter")
                        step.filesFilter = value;
                    else if (name == "showHiddenFiles")
                        step.showHiddenFiles = value == "true";
                });
            step.cellTemplate = browser_support::readCellTemplate (*child);
            addColumn (step);
        }
    }

    resized();
}

void FilesColumnNavigationComponent::addColumn (const Step& step)
{
    // Off screen, the step is only stored and columns does not grow, so callers cannot count on a
    // new column after this call.
    if (!isShowing())
    {
        pendingSteps.push_back (step);
        return;
    }

    auto column = std::make_unique<ColumnNavigation>();
    auto& view = *column->view;
    view.setup (step.rootFolder, step.filesFilter, {}, true, step.showHiddenFiles);

    column->listBox = std::make_unique<FilesViewListBoxComponent> (&view);
    auto& list = *column->listBox;
    list.setName (getName() + "-" + step.rootFolder);
    list.setCellTemplate (step.cellTemplate);
    list.setSearchBarVisible (false);
    list.attachView();
    list.addListener (this);

    if (displayStyle == browser_support::sliderStyle && panel != nullptr)
    {
        const auto root = view.getRootFolder();
        // The thisPc root is a marker and not a path, so it serves as the title itself. Other
        // roots show their last part: "/music/loops" becomes "loops".
        panel->addPanel (root == FilesView::thisPc ? root : juce::File (root).getFileName(), &list);
    }
    else
    {
        addAndMakeVisible (list);
    }

    columns.add (column.release());
    resized();
}

// Handles the one method "setRootFolder" and returns an empty string in each case.
juce::String FilesColumnNavigationComponent::invokeMethod (const juce::String& name,
                                                           const juce::String& argument)
{
    if (name != "setRootFolder")
        return {};

    // Without a first column there is no view to change, so the folder is kept for
    // checkFirstShowing. A later call replaces an earlier folder.
    if (columns.isEmpty())
    {
        pendingRootFolder = argument;
        return {};
    }

    columns[0]->view->setRootFolder (argument, true);
    // Refreshes the first column's title for the new root and returns to that column if another
    // was current.
    showColumn (0);
    return {};
}

// Does its work once, the first time it is called while the browser is on screen; calls before
// that leave the stored steps alone.
void FilesColumnNavigationComponent::checkFirstShowing()
{
    if (initialised || !isShowing())
        return;

    initialised = true;

    if (pendingSteps.empty())
        return;

    // The steps are moved out before the replay because addColumn may append to pendingSteps,
    // which must not change the vector being walked.
    const auto steps = std::move (pendingSteps);
    pendingSteps.clear();

    for (const auto& step : steps)
        addColumn (step);

    if (pendingRootFolder.isNotEmpty())
    {
        // Copied and cleared before the call, because invokeMethod stores the folder again if
        // there is still no column.
        const auto root = pendingRootFolder;
        pendingRootFolder.clear();
        invokeMethod ("setRootFolder", root);
    }
}

void FilesColumnNavigationComponent::listBoxSelectionChanged (FilesViewListBoxComponent* listBox,
                                                              int lastRowSelected)
{
    auto* current = columns[currentColumn];

    // Unlike a chain of fixed length, the last column may navigate too, since a further one can be
    // added below.
    if (current == nullptr || current->listBox.get() != listBox)
        return;

    auto& view = *current->view;
    const auto path = view.getFilePath (lastRowSelected);

    // Files and rows without a path end here; only folders lead on.
    if (path.isEmpty() || !juce::File (path).isDirectory())
        return;

    auto label = view.getValue (lastRowSelected, "fileName");

    // With two columns and currentColumn 1 a third is added, taking over the filter, the hidden
    // files setting and the cell template. With currentColumn 0 the second column is reused, and
    // columns beyond it keep their root for now.
    if (currentColumn == columns.size() - 1)
        addColumn ({path, view.getFilesFilter(), view.isShowingHiddenFiles(), listBox->getCellTemplate()});
    else
        columns[currentColumn + 1]->view->setRootFolder (path, true);

    // Null when addColumn only stored the step; the browser then stays on the current column.
    if (auto* next = columns[currentColumn + 1])
    {
        // Counted after the next view has its folder: "loops" with 8 entries gives "loops (8)".
        label << " (" << next->view->getRowCount() << ")";

        if (panel != nullptr && displayStyle == browser_support::sliderStyle)
            panel->setPanelTitle (currentColumn + 1, label);

        showColumn (currentColumn + 1);
    }

    // Once showColumn has moved on, a selection callback from this list no longer matches the
    // current column and is ignored.
    listBox->deselectAllRows();
}

void FilesColumnNavigationComponent::showColumn (int index)
{
    const bool slider = panel != nullptr && displayStyle == browser_support::sliderStyle;

    // Only the first column gets its title here, as its root can change through invokeMethod;
    // later columns are titled by the selection that opens them.
    if (index == 0 && !columns.isEmpty())
    {
        auto& first = *columns[0]->view;
        const auto root = first.getRootFolder();
        auto title = root == FilesView::thisPc ? TRANS ("This PC") : juce::File (root).getFileName();

        // The file name of the root folder "/" is empty, so the slash stands in and the title
        // reads, for example, "/ (20)".
        if (title.isEmpty())
            title = "/";

        title << " (" << first.getRowCount() << ")";

        if (slider)
            panel->setPanelTitle (0, title);
    }

    // Showing the column that is already current refreshes at most the title and does not touch
    // the panel.
    if (index != currentColumn)
    {
        currentColumn = index;

        if (slider)
            panel->showPanel (index);
    }
}

// After a step back, selections in the column now shown navigate again, reusing the columns that
// already follow it.
void FilesColumnNavigationComponent::currentPanelChanged (int index)
{
    // The panel tells a new listener its current index, -1 while it has no panels.
    if (index >= 0)
        currentColumn = index;
}

void FilesColumnNavigationComponent::resized()
{
    // Passes the panel only in the slider style; otherwise the lists share the width, so each
    // added column makes the others narrower.
    browser_support::layoutColumns (
        *this, displayStyle == browser_support::sliderStyle ? panel.get() : nullptr, columns);
}

} // namespace samples
