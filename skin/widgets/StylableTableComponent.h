#pragma once

#include "skin/style/LayoutComponentStyle.h"
#include "skin/style/TextPainter.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** The "table" widget: a read-only grid of its data source, one row per item and one column per property
    of the first item, titled by the property names. The "headerClass" and "cellClass" parameters name the
    style classes of the header and of the cells (their "height" sizes the header and the rows). It sends
    nothing. Message thread. */
class StylableTableComponent : public juce::Component,
                               public ComponentAdditionalBehaviour,
                               private juce::TableListBoxModel
{
public:
    StylableTableComponent();
    ~StylableTableComponent() override;

    juce::String getTypeName() const override { return "table"; }
    /** Reads the class parameters, applies the cell style and makes the table. */
    void initialise (const LayoutComponentStyle& style, const juce::String& text, SkinSource* source,
                     GuiActionManager* manager, const juce::XmlElement* element) override;
    /** The cell style (not the node's) goes to the painter of the cells. */
    void applyStyle (const LayoutComponentStyle& style, SkinSource* source, bool repaintNow) override;
    /** Builds the columns again from the first item when its property names are not the titles (none for an
        empty source), then shows the rows. The rows are always those of the source followed now (none
        once it is deleted). */
    void dataSourceChanged (const DataSourceBase* source) override;
    void selectionChanged (const DataSourceBase*) override {}

    /** The grid, null before initialise. */
    juce::TableListBox* getTable() const noexcept { return table.get(); }

    void resized() override;

private:
    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;

    std::unique_ptr<juce::TableListBox> table;
    TextPainter textPainter;
    LayoutComponentStyle headerStyle, cellStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StylableTableComponent)
};

} // namespace maquillage
