#pragma once

#include "librarywindows/DatabaseViewListBoxComponent.h"

#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "foundation/vice/SlidingPanelComponent.h"

#include <memory>

namespace samples
{

class Database;

/** The skin's library browser ("databaseColumnNavigation"): a chain of columns, each a list over one
    library view described by a "navigationStep" of the skin. Choosing a row of the current column
    restricts the next column to the rows referring to it and moves on there. Side by side ("columns") or
    one at a time in a sliding panel ("slider"). Message thread only. */
class DatabaseColumnNavigationComponent : public juce::Component,
                                          public maquillage::ComponentAdditionalBehaviour,
                                          public DatabaseView::Listener,
                                          public DatabaseViewListBoxComponent::Listener,
                                          public vice::SlidingPanelComponent::Listener,
                                          public juce::Button::Listener
{
public:
    /** One column: its view (owned through the database) and its list. */
    class ColumnNavigation
    {
    public:
        /** A column over a new view of the database. Message thread only. */
        explicit ColumnNavigation (Database& database);

        /** Deletes the list, then the view. Message thread only. */
        virtual ~ColumnNavigation();

        DatabaseView* view = nullptr;
        std::unique_ptr<DatabaseViewListBoxComponent> listBox;
        Database& database;

        JUCE_DECLARE_NON_COPYABLE (ColumnNavigation)
    };

    /** No columns, the columns style. Message thread only. */
    DatabaseColumnNavigationComponent();

    /** Deletes the panel, then the columns from the last. Message thread only. */
    ~DatabaseColumnNavigationComponent() override;

    /** "databaseColumnNavigation". */
    juce::String getTypeName() const override { return "databaseColumnNavigation"; }

    /** Reads the display style and the navigation steps of the element, adding the columns. Message
        thread only. */
    void initialise (const maquillage::LayoutComponentStyle& style, const juce::String&,
                     maquillage::SkinSource* source, maquillage::GuiActionManager*,
                     const juce::XmlElement* elementOrNull) override;

    /** Each list follows its own view. */
    void databaseViewContentChanged (DatabaseView*) override {}
    void databaseViewQueryChanged (DatabaseView*) override {}

    /** A selection in the current column, unless it is the last, restricts and shows the next. Message
        thread only. */
    void listBoxSelectionChanged (DatabaseViewListBoxComponent* listBox, int lastRowSelected) override;

    /** The panel went to another column (the back button). Message thread only. */
    void currentPanelChanged (int index) override;

    /** No effect. */
    void buttonClicked (juce::Button*) override {}

    /** Lays the columns out side by side, or lets the panel fill the browser. Message thread only. */
    void resized() override;

    /** The columns, the panel (null in the columns style) and the column whose selection navigates. */
    int getNumColumns() const noexcept { return columns.size(); }
    ColumnNavigation* getColumn (int index) const noexcept { return columns[index]; }
    vice::SlidingPanelComponent* getPanel() const noexcept { return panel.get(); }
    int getCurrentColumn() const noexcept { return currentColumn; }
    int getDisplayStyle() const noexcept { return displayStyle; }

private:
    struct Step
    {
        juce::String tableName, joinDirective, distinct, whereQuery, wildcardText, cellTemplate;
        juce::StringArray navigationColumns, navigationTerms, filterColumns, filterTerms, sortColumns,
            userFilterableColumns;
        bool includeWildcardEntry = false;
    };

    void addColumn (const Step& step);

    Database* database = nullptr;
    juce::OwnedArray<ColumnNavigation> columns;
    std::unique_ptr<vice::SlidingPanelComponent> panel;
    int displayStyle = 1;
    int currentColumn = 0;

    JUCE_DECLARE_NON_COPYABLE (DatabaseColumnNavigationComponent)
};

} // namespace samples
