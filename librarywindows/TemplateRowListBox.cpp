#include "librarywindows/TemplateRowListBox.h"

#include "librarywindows/BrowserSupport.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/TemplatedString.h"

namespace samples
{

namespace
{
    constexpr int kSearchBarHeight = 30;
    constexpr int kSearchPauseMs = 200;
    const juce::Colour kBarColour (0xff323232);

    maquillage::LayoutPosition pixels (int size)
    {
        return maquillage::LayoutPosition (juce::String (size) + "px");
    }

    void colourSelector (juce::ComboBox& box)
    {
        box.setColour (juce::ComboBox::backgroundColourId, kBarColour);
        box.setColour (juce::ComboBox::textColourId, juce::Colours::white);
        box.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
        box.setColour (juce::ComboBox::outlineColourId, kBarColour.brighter (0.1f));
        box.setColour (juce::ComboBox::buttonColourId, kBarColour.brighter (0.1f));
    }

    // An entry "label:column" with the double quote keeping a part whole.
    juce::StringArray splitEntry (const juce::String& entry)
    {
        juce::StringArray tokens;
        tokens.addTokens (entry, ":", "\"");
        return tokens;
    }

    juce::StringArray splitClause (const juce::String& clause)
    {
        juce::StringArray tokens;
        tokens.addTokens (clause, " ", "\"");
        return tokens;
    }
} // namespace

TemplateRowListBox::TemplateRowListBox (int sortSelectorWidth, int filterSelectorWidth,
                                        const juce::String& scriptSourceName)
    : sortWidth (sortSelectorWidth), filterWidth (filterSelectorWidth), scriptSource (scriptSourceName)
{
    list.setModel (this);
    addAndMakeVisible (list);

    searchField.setColour (juce::TextEditor::backgroundColourId, kBarColour);
    searchField.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    searchField.setColour (juce::CaretComponent::caretColourId, juce::Colours::white);
    searchField.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::white);
    searchField.setColour (juce::TextEditor::highlightColourId, juce::Colour (0xff146fe1));
    searchField.setColour (juce::TextEditor::outlineColourId, kBarColour.brighter (0.1f));
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, kBarColour.brighter (0.2f));
    searchField.setTextToShowWhenEmpty (TRANS ("Search"), juce::Colour (0xffd3d3d3));
    colourSelector (sortSelector);
    colourSelector (filterSelector);

    for (auto* child :
         std::initializer_list<juce::Component*>{&searchField, &clearButton, &sortSelector, &filterSelector})
        addAndMakeVisible (child);

    searchField.addListener (this);
    sortSelector.addListener (this);
    filterSelector.addListener (this);
    clearButton.addListener (this);
    clearButton.setButtonText ("x");
}

TemplateRowListBox::~TemplateRowListBox()
{
    cancelPendingUpdate();
    list.setModel (nullptr);
    templateComponent.reset();
}

void TemplateRowListBox::setCellTemplate (const juce::String& text)
{
    cellTemplate = text;
    templateComponent.reset();
    juce::String error;
    templateXml = maquillage::SkinDocumentParser::parse ("<block>" + text + "</block>", error);

    if (templateXml != nullptr)
        templateComponent = browser_support::buildFirstChild (*templateXml);

    if (templateComponent != nullptr)
    {
        templateStyle = templateComponent->describedStyle;
        templateKeys.clear();
        templateComponent->collectTemplateKeys (templateKeys);
        maquillage::extractTemplateKeys (templateComponent->onClickScript.getRawText(), templateKeys);
        maquillage::extractTemplateKeys (templateComponent->onDblClickScript.getRawText(), templateKeys);
        templateKeys.removeDuplicates (false);
    }

    triggerAsyncUpdate();
}

void TemplateRowListBox::setSortColumns (const juce::StringArray& entries)
{
    sortClauses.clear();
    sortSelector.clear (juce::dontSendNotification);
    int id = 1;

    for (const auto& entry : entries)
    {
        const auto tokens = splitEntry (entry);

        if (tokens.isEmpty())
            continue;

        const auto label = tokens[0];
        const auto column = tokens.size() > 1 ? tokens[1] : tokens[0];
        sortSelector.addItem (label + " ASC", id++);
        sortClauses.add (column + " ASC");
        sortSelector.addItem (label + " DESC", id++);
        sortClauses.add (column + " DESC");
    }

    sortSelector.setSelectedId (1, juce::sendNotificationAsync);
}

void TemplateRowListBox::setUserFilterableColumns (const juce::StringArray& entries)
{
    userFilters.clear();
    filterSelector.clear (juce::dontSendNotification);
    int id = 1;

    for (const auto& entry : entries)
    {
        const auto tokens = splitEntry (entry);

        if (tokens.isEmpty())
            continue;

        userFilters.add (tokens.size() > 1 ? tokens[1] : juce::String());
        filterSelector.addItem (tokens[0], id++);
    }

    filterSelector.setSelectedId (1, juce::sendNotificationAsync);
    resized();
}

void TemplateRowListBox::setSearchBarVisible (bool shouldBeVisible)
{
    searchBarShown = shouldBeVisible;
    resized();
}

void TemplateRowListBox::resized()
{
    const bool filterShown = searchBarShown && filterSelector.getNumItems() > 0;
    searchField.setVisible (searchBarShown);
    clearButton.setVisible (searchBarShown);
    sortSelector.setVisible (searchBarShown);
    filterSelector.setVisible (filterShown);

    if (!searchBarShown)
    {
        list.setBounds (getLocalBounds());
        return;
    }

    auto w = getWidth() - (filterShown ? filterWidth : 0) - sortWidth;
    searchField.setBounds (0, 0, w, kSearchBarHeight);
    clearButton.setBounds (w - 25, 5, 20, 20);
    sortSelector.setBounds (w, 0, sortWidth, kSearchBarHeight);
    w += sortWidth;

    if (filterShown)
        filterSelector.setBounds (w, 0, filterWidth, kSearchBarHeight);

    list.setBounds (0, kSearchBarHeight, getWidth(), juce::jmax (0, getHeight() - kSearchBarHeight));
}

void TemplateRowListBox::adoptTemplateRowHeight()
{
    if (templateStyle.height.isSet())
    {
        list.setRowHeight (juce::jmax (1, templateStyle.height.getValue()));
        list.resized();
    }

    list.scrollToEnsureRowIsOnscreen (0);
}

std::unique_ptr<maquillage::LayoutComponent> TemplateRowListBox::makeRowComponent() const
{
    return templateXml != nullptr && cellTemplate.isNotEmpty()
               ? browser_support::buildFirstChild (*templateXml)
               : nullptr;
}

juce::Component* TemplateRowListBox::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    if (row >= getNumRows())
    {
        if (existing != nullptr)
            return existing;

        return makeRowComponent().release();
    }

    auto* node = dynamic_cast<maquillage::LayoutComponent*> (existing);

    if (node == nullptr)
    {
        auto made = makeRowComponent();

        if (made == nullptr)
            return existing;

        made->addComponentListener (this);
        node = made.release();
    }

    beginRowRead();
    const auto arguments = makeRowArguments (row, false);
    endRowRead();
    fitToTemplate (*node, node->setTemplateArguments (arguments));
    return node;
}

void TemplateRowListBox::fitToTemplate (maquillage::LayoutComponent& row, bool argumentsChanged)
{
    // A row is as wide as the list's rows, whatever width it had when it was built (a list filled before
    // the layout has sized it builds its first rows with none), and in pixels: a template written "100%"
    // wide would be that many per cent of nothing, a row having no parent to measure against, and what it
    // places against its right would fall off its left.
    const auto rowWidth = list.getVisibleRowWidth();
    templateStyle.width = pixels (rowWidth > 0 ? rowWidth : row.getWidth());
    templateStyle.height = pixels (row.getHeight());
    auto& described = row.describedStyle;
    const auto same = [] (const maquillage::LayoutPosition& a, const maquillage::LayoutPosition& b)
    { return a.isSet() == b.isSet() && a.getValue() == b.getValue() && a.getUnit() == b.getUnit(); };
    const bool differs =
        !same (described.width, templateStyle.width) || !same (described.height, templateStyle.height);

    if (differs)
        described = templateStyle;

    if (differs || argumentsChanged)
        if (auto* manager = maquillage::LayoutManager::getInstance())
            maquillage::LayoutManager::layoutComponent (*manager, 0, &row, false, nullptr, 1);
}

void TemplateRowListBox::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (!wasResized)
        return;

    if (auto* row = dynamic_cast<maquillage::LayoutComponent*> (&component))
        fitToTemplate (*row, false);
}

juce::StringPairArray TemplateRowListBox::makeRowArguments (int row, bool forScript)
{
    juce::StringPairArray arguments (true);

    for (const auto& key : templateKeys)
        if (!isProgramKey (key))
        {
            const auto value = getRowValue (row, key);
            arguments.set (key, forScript ? browser_support::escapeForScript (value) : value);
        }

    for (const auto& key : templateKeys)
        if (isProgramKey (key))
        {
            juce::StringPairArray programValue (true);
            setProgramArgument (key, programValue);

            // A formatter placeholder reads "{{APP_friendlyNumber:{{bpm}}}}": the formatter is the name up
            // to its colon.
            if (programValue.size() == 0 && key.containsChar (':'))
                setProgramArgument (key.upToFirstOccurrenceOf (":", true, false), programValue);

            for (const auto& name : programValue.getAllKeys())
                arguments.set (name, forScript ? browser_support::escapeForScript (programValue[name])
                                               : programValue[name]);
        }

    return arguments;
}

void TemplateRowListBox::runRowScript (int row, bool doubleClick)
{
    if (templateComponent == nullptr)
        return;

    const auto& script = doubleClick ? templateComponent->onDblClickScript : templateComponent->onClickScript;
    const auto text = script.getRawText().isNotEmpty() ? script.getRawText() : script.getText();

    if (text.isEmpty())
        return;

    const auto expanded = maquillage::expandTemplateArguments (text, makeRowArguments (row, true));

    if (auto* manager = maquillage::LayoutManager::getInstance())
        manager->queueScript (expanded, scriptSource);
}

void TemplateRowListBox::listBoxItemClicked (int row, const juce::MouseEvent&)
{
    runRowScript (row, false);
}

void TemplateRowListBox::listBoxItemDoubleClicked (int row, const juce::MouseEvent&)
{
    runRowScript (row, true);
}

void TemplateRowListBox::selectedRowsChanged (int lastRowSelected)
{
    notifySelection (lastRowSelected);
}

juce::var TemplateRowListBox::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    return describeRows (rows);
}

void TemplateRowListBox::buttonClicked (juce::Button* button)
{
    if (button == &clearButton)
        searchField.setText ({}, true);
}

void TemplateRowListBox::textEditorTextChanged (juce::TextEditor& editor)
{
    if (&editor != &searchField)
        return;

    if (searchField.getText().isNotEmpty())
        startTimer (kSearchPauseMs);
    else
        timerCallback();
}

void TemplateRowListBox::timerCallback()
{
    stopTimer();
    applySearchText (searchField.getText());
}

void TemplateRowListBox::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &sortSelector)
        applySort (splitClause (sortClauses[sortSelector.getSelectedId() - 1]));
    else if (box == &filterSelector)
        applyUserFilter (splitClause (userFilters[filterSelector.getSelectedId() - 1]));
}

void TemplateRowListBox::handleAsyncUpdate()
{
    list.updateContent();
}

} // namespace samples
