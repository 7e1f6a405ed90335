#pragma once

#include "librarywindows/FilesViewListBoxComponent.h"

#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include "foundation/vice/SlidingPanelComponent.h"

#include <memory>

namespace samples
{

/** The skin's file browser ("filesColumnNavigation"): a chain of folder columns, each a list over one
    folder view. Choosing a subfolder in the current column opens it in the next column, made when
    needed, so the user walks down the folder tree. Columns are made only once the browser shows on
    screen; scripts re-root the first column with the method "setRootFolder". Side by side ("columns")
    or one at a time in a sliding panel ("slider"), whose header may hold a skin accessory. Message thread
    only. */
class FilesColumnNavigationComponent : public juce::Component,
                                       public maquillage::ComponentAdditionalBehaviour,
                                       public FilesView::Listener,
                                       public FilesViewListBoxComponent::Listener,
                                       public vice::SlidingPanelComponent::Listener,
                                       public juce::Button::Listener
{
public:
    /** One column: its folder view and its list. */
    class ColumnNavigation
    {
    public:
        ColumnNavigation();

        /** Deletes the list (which stops listening to the view), then the view. Message thread only. */
        virtual ~ColumnNavigation();

        std::unique_ptr<FilesView> view;
        std::unique_ptr<FilesViewListBoxComponent> listBox;

        JUCE_DECLARE_NON_COPYABLE (ColumnNavigation)
    };

    /** No columns, the columns style, not yet shown. Message thread only. */
    FilesColumnNavigationComponent();

    /** Deletes the panel, then the columns from the last. Message thread only. */
    ~FilesColumnNavigationComponent() override;

    /** "filesColumnNavigation". */
    juce::String getTypeName() const override { return "filesColumnNavigation"; }

    /** Reads the display style, the accessory and the navigation steps of the element. Message thread
        only. */
    void initialise (const maquillage::LayoutComponentStyle& style, const juce::String&,
                     maquillage::SkinSource* source, maquillage::GuiActionManager*,
                     const juce::XmlElement* elementOrNull) override;

    /** "setRootFolder" (folder text): re-roots the first column, or keeps the text for the first showing;
        other names are ignored. Message thread only. */
    juce::String invokeMethod (const juce::String& name, const juce::String& argument) override;

    /** Each list follows its own view. */
    void filesViewChanged() override {}

    /** A folder chosen in the current column opens in the next. Message thread only. */
    void listBoxSelectionChanged (FilesViewListBoxComponent* listBox, int lastRowSelected) override;

    /** The panel went to another column (the back button). Message thread only. */
    void currentPanelChanged (int index) override;

    /** No effect. */
    void buttonClicked (juce::Button*) override {}

    /** Lays the columns out side by side, or lets the panel fill the browser. Message thread only. */
    void resized() override;

    /** Builds the pending columns once the browser first shows on screen. Message thread only. */
    void visibilityChanged() override { checkFirstShowing(); }
    void parentHierarchyChanged() override { checkFirstShowing(); }

    /** The columns, the panel (null in the columns style), the current column, whether it was shown. */
    int getNumColumns() const noexcept { return columns.size(); }
    ColumnNavigation* getColumn (int index) const noexcept { return columns[index]; }
    vice::SlidingPanelComponent* getPanel() const noexcept { return panel.get(); }
    int getCurrentColumn() const noexcept { return currentColumn; }
    bool isInitialised() const noexcept { return initialised; }
    int getNumPendingSteps() const noexcept { return static_cast<int> (pendingSteps.size()); }

private:
    struct Step
    {
        juce::String rootFolder, filesFilter;
        bool showHiddenFiles = false;
        juce::String cellTemplate;
    };

    // Tells the browser when any of its ancestors is shown, hidden or moved to another window.
    struct ShowingWatcher : juce::ComponentMovementWatcher
    {
        explicit ShowingWatcher (FilesColumnNavigationComponent& b) : ComponentMovementWatcher (&b), owner (b)
        {
        }
        void componentMovedOrResized (bool, bool) override {}
        void componentPeerChanged() override { owner.checkFirstShowing(); }
        void componentVisibilityChanged() override { owner.checkFirstShowing(); }
        using juce::ComponentMovementWatcher::componentMovedOrResized;
        using juce::ComponentMovementWatcher::componentVisibilityChanged;

        FilesColumnNavigationComponent& owner;
    };

    void addColumn (const Step& step);
    void showColumn (int index);
    void checkFirstShowing();

    juce::OwnedArray<ColumnNavigation> columns;
    std::unique_ptr<vice::SlidingPanelComponent> panel;
    int displayStyle = 1;
    int currentColumn = 0;
    bool initialised = false;
    std::vector<Step> pendingSteps;
    juce::String pendingRootFolder;
    ShowingWatcher showingWatcher{*this};

    JUCE_DECLARE_NON_COPYABLE (FilesColumnNavigationComponent)
};

} // namespace samples
