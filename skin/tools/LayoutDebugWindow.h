#pragma once

#include "skin/tools/LayoutComponentPropertyPanel.h"
#include "skin/tools/StructureModel.h"
#include "skin/tools/StyleModel.h"
#include "skin/tools/StyleSourceOptionComponent.h"
#include "skin/tools/XmlCodeTokeniser.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

namespace maquillage
{

class LayoutManager;
class SkinSource;

/** The skin developer's view of how a layout manager loaded its skin: the documents read and the style
    sources met (each switchable), the text of one of them in a code editor, reload buttons, and the
    property panel with the switch for debug tracking. Its own interface is a skin laid out by a second
    layout manager. Message thread. */
class LayoutDebugWindow : public StyleSourceOptionComponent::StyleSourceListener,
                          public juce::Button::Listener,
                          public juce::ComponentListener
{
public:
    /** A window on the manager (not owned) whose commands go through the command manager (not owned; may
        be null: the buttons then do nothing). Message thread. */
    LayoutDebugWindow (LayoutManager& inspected, juce::ApplicationCommandManager* commands);

    /** Deletes the code editor's document view, stops listening, then deletes the interface. */
    ~LayoutDebugWindow() override;

    /** The inspected manager finished a load: the lists show its rows and the panel forgets its node.
        Message thread. */
    void layoutLoaded();

    /** Shows the node in the property panel. Message thread. */
    void inspectComponent (LayoutComponent* node);

    /** Records the row's switch in the manager and reloads the styles. Message thread. */
    void sourceEnablementChanged (StyleSourceOptionComponent& row) override;

    /** Shows the text of the source (its arguments applied) in the code editor. Message thread. */
    void sourceSelected (const juce::String& sourceName) override;

    /** Lays the tab contents out when the tabs are resized. Message thread. */
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    /** Invokes the button's command asynchronously. Message thread. */
    void buttonClicked (juce::Button* button) override;

    /** Whether the inspected manager finished a load since the window exists. */
    bool isLayoutLoaded() const noexcept { return layoutLoadedOnce; }

    /** The parts of the window. Message thread. */
    LayoutManager& getInterfaceManager() noexcept { return *interfaceManager; }
    juce::TabbedComponent& getTabs() noexcept { return *tabs; }
    juce::TextButton& getReloadLayoutAndStyleButton() noexcept { return *reloadLayoutAndStyleButton; }
    juce::TextButton& getReloadLayoutButton() noexcept { return *reloadLayoutButton; }
    juce::TextButton& getReloadStyleButton() noexcept { return *reloadStyleButton; }
    juce::ListBox& getStructureList() noexcept { return structureList; }
    juce::ListBox& getStyleList() noexcept { return styleList; }
    juce::CodeEditorComponent& getCodeEditor() noexcept { return *codeEditor; }
    juce::CodeDocument& getDocument() noexcept { return document; }
    juce::Component& getWatchPanel() noexcept { return watchPanel; }
    juce::ToggleButton& getDebugModeButton() noexcept { return debugModeButton; }
    LayoutComponentPropertyPanel& getPropertyPanel() noexcept { return propertyPanel; }

private:
    void invoke (int commandId);

    std::unique_ptr<SkinSource> interfaceSource;
    std::unique_ptr<LayoutManager> interfaceManager;
    juce::ApplicationCommandManager* commandManager;
    LayoutManager& layoutManager;
    bool layoutLoadedOnce = false;

    // The interface's ready-made components belong to the interface manager, which lends them to its nodes.
    juce::TabbedComponent* tabs = nullptr;
    juce::TextButton *reloadLayoutAndStyleButton = nullptr, *reloadLayoutButton = nullptr,
                     *reloadStyleButton = nullptr;
    juce::CodeEditorComponent* codeEditor = nullptr;

    juce::ListBox structureList, styleList;
    std::unique_ptr<StyleModel> styleModel;
    std::unique_ptr<StructureModel> structureModel;
    juce::CodeDocument document;
    XmlCodeTokeniser tokeniser;
    juce::Component watchPanel;
    juce::ToggleButton debugModeButton{"Enable debug mode"};
    LayoutComponentPropertyPanel propertyPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LayoutDebugWindow)
};

} // namespace maquillage
