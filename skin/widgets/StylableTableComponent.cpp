/*
 * Shows a data source as a grid by acting as the model of a JUCE table it owns. initialise gathers
 * the header and cell styles and makes the table; dataSourceChanged then fits the columns to the
 * first item and has the rows fetched again. The table calls back for the row count and for each
 * cell, and both answers come from the source followed at that moment, not from stored data.
 */
#include "skin/widgets/StylableTableComponent.h"

#include "datasources/DataSourceBase.h"
#include "skin/layout/LayoutManager.h"
#include "skin/widgets/WidgetParameters.h"

namespace maquillage
{

StylableTableComponent::StylableTableComponent() = default;

StylableTableComponent::~StylableTableComponent()
{
    // The table holds a plain pointer to this object as its model, so it is detached before the
    // members are destroyed.
    if (table != nullptr)
        table->setModel (nullptr);
}

void StylableTableComponent::initialise (const LayoutComponentStyle& style, const juce::String&,
                                         SkinSource* source, GuiActionManager*,
                                         const juce::XmlElement* element)
{
    // The classes are read before applyStyle and before the table is made, because both take their
    // values from headerStyle and cellStyle.
    forEachWidgetParameter (element,
                            [this] (const juce::String& name, const juce::XmlElement& param)
                            {
                                auto* manager = LayoutManager::getInstanceWithoutCreating();
                                const auto classes = param.getStringAttribute ("value");
                                if (manager == nullptr)
                                    return;
                                if (name == "headerClass")
                                    manager->applyStyleClasses (headerStyle, classes);
                                else if (name == "cellClass")
                                    manager->applyStyleClasses (cellStyle, classes);
                            });

    applyStyle (style, source, false);

    // A further initialise refreshes the styles but keeps the existing table with the heights it
    // was given first.
    if (table != nullptr)
        return;

    table = std::make_unique<juce::TableListBox> (juce::String(), nullptr);
    table->setHeaderHeight (headerStyle.height.getValue());
    table->setRowHeight (cellStyle.height.getValue());
    table->setModel (this);
    addAndMakeVisible (*table);
}

void StylableTableComponent::applyStyle (const LayoutComponentStyle&, SkinSource*, bool)
{
    textPainter.applyStyle (cellStyle);
}

void StylableTableComponent::dataSourceChanged (const DataSourceBase* source)
{
    if (table == nullptr)
        return;

    auto& header = table->getHeader();
    juce::StringArray names;
    if (source != nullptr && source->getNumItems() > 0)
        names = source->getItem (0).getAllProperties().getAllKeys();

    // Compared by titles: a count alone misses a source whose items changed their properties.
    juce::StringArray titles;
    for (int i = 0; i < header.getNumColumns (false); ++i)
        titles.add (header.getColumnName (header.getColumnIdOfIndex (i, false)));

    // Equal titles leave the header alone, so column widths survive an update that only changes
    // values. The titles are read in the header's present order, so a different order also counts
    // as a change.
    if (titles != names)
    {
        header.removeAllColumns();
        // Column ids start at 1 because JUCE does not allow 0; paintCell subtracts the 1 again to
        // find the property.
        for (int i = 0; i < names.size(); ++i)
            header.addColumn (names[i], i + 1, 100, 30);
    }

    table->updateContent();
    table->repaint();
}

void StylableTableComponent::resized()
{
    if (table != nullptr)
        table->setBounds (getLocalBounds());
}

int StylableTableComponent::getNumRows()
{
    // The source the table follows now: the listener's pointer is cleared when the source goes.
    auto* shownSource = getDataSource();
    return shownSource != nullptr ? shownSource->getNumItems() : 0;
}

void StylableTableComponent::paintRowBackground (juce::Graphics& g, int row, int, int, bool)
{
    g.fillAll (row % 2 == 0 ? juce::Colours::white : juce::Colours::black);
}

void StylableTableComponent::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    juce::String text;
    auto* shownSource = getDataSource();
    // The source may have shrunk since the table last counted its rows, so a row outside it is
    // drawn with empty text.
    if (shownSource != nullptr && row >= 0 && row < shownSource->getNumItems())
    {
        // A copy, taken under the source's lock.
        auto item = shownSource->getItem (row);
        const auto& values = item.getAllProperties();
        // Values are matched by position, not by name: column id 3 shows the item's third
        // property, and an item with only two leaves that cell blank.
        if (columnId >= 1 && columnId <= values.size())
            text = values.getAllValues()[columnId - 1];
    }

    // One painter serves all the cells, so the text and size are set before each paint, even when
    // the text is empty; otherwise the previous cell's text would appear here.
    textPainter.setText (text, false);
    textPainter.setSize (width, height);
    textPainter.paint (g, true, true);
}

} // namespace maquillage
