/*
 * Lets a skin developer look into an inspected layout manager: lists of its documents and style
 * sources, a text view, reload buttons and a property panel. Two managers are in play:
 * layoutManager is the one inspected, while interfaceManager lays out this window from its own
 * skin. Clicks and source switches become application commands through invoke. When a load is
 * finished, layoutLoaded refreshes the lists and drops the inspected node. Selecting a source
 * reads its text through the inspected manager's current skin source.
 */
#include "skin/tools/LayoutDebugWindow.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinSourceBinaryData.h"

namespace maquillage
{
namespace
{
    const char* const kBanner = R"banner(/*
 __  __                   _ _ _
|  \/  | __ _  __ _ _   _(_) | | __ _  __ _  ___
| |\/| |/ _` |/ _` | | | | | | |/ _` |/ _` |/ _ \
| |  | | (_| | (_| | |_| | | | | (_| | (_| |  __/
|_|  |_|\__,_|\__, |\__,_|_|_|_|\__,_|\__, |\___|
                 |_|                  |___/

    Layout debugger: pick a document or a style source on the left to read it here.
*/
)banner";

    const juce::Colour kTabColour (0xff555555);

    // Hands the component to the manager under the id and returns a plain pointer for use here.
    // The pointer is taken before the move, which empties the unique pointer, and is valid only as
    // long as the manager keeps the component.
    template <typename Made> Made* lend (LayoutManager& manager, std::unique_ptr<Made> made, const char* id)
    {
        auto* kept = made.get();
        manager.registerComponentType (std::move (made), id);
        return kept;
    }
} // namespace

LayoutDebugWindow::LayoutDebugWindow (LayoutManager& inspected, juce::ApplicationCommandManager* commands)
    : commandManager (commands), layoutManager (inspected)
{
    structureModel = std::make_unique<StructureModel> (inspected, this);
    styleModel = std::make_unique<StyleModel> (inspected, this);

    for (auto [list, model] :
         {std::pair<juce::ListBox*, juce::ListBoxModel*> (&structureList, structureModel.get()),
          std::pair<juce::ListBox*, juce::ListBoxModel*> (&styleList, styleModel.get())})
    {
        list->setModel (model);
        list->updateContent();
        list->setRowHeight (20);
    }

    auto layoutAndStyle = std::make_unique<juce::TextButton> ("Reload Layout and Style");
    auto layout = std::make_unique<juce::TextButton> ("Reload Layout");
    auto style = std::make_unique<juce::TextButton> ("Reload Style");

    for (auto* button : {layoutAndStyle.get(), layout.get(), style.get()})
        button->addListener (this);

    debugModeButton.addListener (this);
    watchPanel.addAndMakeVisible (debugModeButton);
    watchPanel.addAndMakeVisible (propertyPanel);

    auto tabbed = std::make_unique<juce::TabbedComponent> (juce::TabbedButtonBar::TabsAtTop);
    tabbed->addComponentListener (this);
    tabbed->setName ("tabs");
    // The false leaves ownership with this window: the lists and the watch panel are its members,
    // not the tabs' to delete.
    tabbed->addTab ("structure", kTabColour, &structureList, false);
    tabbed->addTab ("style", kTabColour, &styleList, false);
    tabbed->addTab ("watch", kTabColour, &watchPanel, false);

    auto editor = std::make_unique<juce::CodeEditorComponent> (document, &tokeniser);
    editor->loadContent (kBanner);

    interfaceManager = std::make_unique<LayoutManager>();
    interfaceManager->initialise (nullptr, nullptr, -1, -1, false, false);
    // The ready-made components are registered before loadSkin below, so that the load can find
    // them by their ids.
    reloadLayoutAndStyleButton = lend (*interfaceManager, std::move (layoutAndStyle), "reloadLayoutAndStyle");
    reloadLayoutButton = lend (*interfaceManager, std::move (layout), "reloadLayout");
    reloadStyleButton = lend (*interfaceManager, std::move (style), "reloadStyle");
    tabs = lend (*interfaceManager, std::move (tabbed), "leftPanel");
    codeEditor = lend (*interfaceManager, std::move (editor), "rightPanel");

    interfaceSource = std::make_unique<SkinSourceBinaryData> (juce::String());
    interfaceManager->loadSkin (interfaceSource.get(), -1, true, false, true, nullptr);
}

LayoutDebugWindow::~LayoutDebugWindow()
{
    // The listeners come off while the interface manager still keeps these components alive; after
    // the reset the pointers would dangle.
    for (auto* button : {reloadLayoutAndStyleButton, reloadLayoutButton, reloadStyleButton})
        button->removeListener (this);

    debugModeButton.removeListener (this);
    tabs->removeComponentListener (this);

    // The interface manager owns the editor, the tabs and the buttons: they go before the document, the
    // lists and the panel they show.
    interfaceManager.reset();
}

void LayoutDebugWindow::layoutLoaded()
{
    layoutLoadedOnce = true;
    structureModel->setEnabled (true);
    styleModel->setEnabled (true);
    structureList.updateContent();
    styleList.updateContent();
    propertyPanel.clearLayoutComponent();
}

void LayoutDebugWindow::inspectComponent (LayoutComponent* node)
{
    if (node == nullptr)
        return;

    // The source is fetched anew for each inspection, because the panel passes it to the node at
    // every edit and a reload may have changed it.
    propertyPanel.setSkinSource (layoutManager.getCurrentSkinSource());
    propertyPanel.setLayoutComponent (node);
}

void LayoutDebugWindow::sourceEnablementChanged (StyleSourceOptionComponent& row)
{
    // The switch is recorded before the reload is requested, so the reload already sees the new
    // state.
    layoutManager.setStyleSourceEnabled (row.getSourceName(), row.isSourceEnabled());
    invoke (LayoutManager::reloadStyleCommand);
}

void LayoutDebugWindow::sourceSelected (const juce::String& sourceName)
{
    // A style source's name keeps its URL arguments: it is read with them, as the load read it.
    juce::String text;

    // An empty name stands for the application document. Without a current source the text stays
    // empty and the editor is cleared.
    if (auto* source = layoutManager.getCurrentSkinSource())
        text = sourceName.isEmpty() ? source->loadApplicationDocument()
                                    : source->loadTextWithArguments (SkinSource::nameToUrl (sourceName));

    codeEditor->loadContent (text);
}

void LayoutDebugWindow::componentMovedOrResized (juce::Component& component, bool, bool)
{
    // The pointer is null until lend has returned the tabs, so a callback during construction is
    // ignored too.
    if (&component != tabs)
        return;

    const auto width = component.getWidth(), height = component.getHeight();

    // Leaves 30 pixels on top and one on the other sides: tabs of 300 by 400 give content at 1, 30
    // that is 298 wide and 369 high. The debug button takes the top 20 pixels of the watch panel,
    // above the property panel.
    for (auto* content : std::initializer_list<juce::Component*>{&structureList, &styleList, &propertyPanel})
        content->setBounds (1, 30, width - 2, height - 31);

    debugModeButton.setBounds (1, 0, width - 2, 20);
}

void LayoutDebugWindow::buttonClicked (juce::Button* button)
{
    // The buttons are told apart by address. A toggle button has already changed its state when
    // this is called, so the state read below is the one the user just chose.
    if (button == reloadLayoutAndStyleButton)
        invoke (LayoutManager::reloadLayoutAndStyleCommand);
    else if (button == reloadLayoutButton)
        invoke (LayoutManager::reloadLayoutCommand);
    else if (button == reloadStyleButton)
        invoke (LayoutManager::reloadStyleCommand);
    else if (button == &debugModeButton)
        invoke (debugModeButton.getToggleState() ? LayoutManager::enableDebugTrackingCommand
                                                 : LayoutManager::disableDebugTrackingCommand);
}

void LayoutDebugWindow::invoke (int commandId)
{
    // The true makes the call asynchronous: the command runs after the current click or row
    // callback has returned, not inside it.
    if (commandManager != nullptr)
        commandManager->invokeDirectly (commandId, true);
}

} // namespace maquillage
