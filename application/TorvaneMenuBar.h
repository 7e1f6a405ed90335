#pragma once

#include "control/ControllerMapping.h"
#include "control/EventMappingSetListener.h"
#include "settings/LocalisationListener.h"
#include "settings/ProductFeatures.h"

#include "foundation/core/Ref.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvane_program
{

/** The application's menus, whose items are the program editor's commands, invoked through the control
    centre's command manager. Standalone it is the main menu, shown in the main window: the application
    menu, titled with the application name, then "File". In the plug-in the host owns the main menu: the
    model drives its own menu bar, which the skin places as "nonNativeMenu", with "General" and "File".
    The menus are rebuilt when the keyboard mappings or the language change. Message thread. */
class TorvaneMenuBar final : public juce::MenuBarModel,
                             private babylon::LocalisationListener,
                             private control::EventMappingSetListener
{
public:
    /** The skin element id of the plug-in's menu bar. */
    static constexpr const char* kNonNativeMenuId = "nonNativeMenu";

    /** In the plug-in (AudioPluginSpec) makes the menu bar and hands it to the layout manager for the
        skin; listens to the keyboard mappings the control centre has. */
    explicit TorvaneMenuBar (const ProductFeatures& features = getProductFeatures());

    /** Leaves the keyboard mappings and deletes the menu bar. */
    ~TorvaneMenuBar() override;

    /** Plug-in: "General" and "File"; standalone: the application name and "File" (translated). */
    juce::StringArray getMenuBarNames() override;

    /** The general items for the application menu and "General", the import under "File". */
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;

    /** Nothing: the items are command items. */
    void menuItemSelected (int itemId, int topLevelMenuIndex) override;

    /** The general items: About, FAQ, tutorials, Preferences, the default packs and, in the standalone
        product that ships the plug-in, the plug-in installation. */
    juce::PopupMenu createApplicationMenu();

    /** The plug-in's menu bar, or null standalone. */
    juce::MenuBarComponent* getMenuBarComponent() const noexcept { return menuBarComponent.get(); }

private:
    void localisationChanged (const babylon::Localisation* localisation) override;
    void mappingChanged (const control::EventMappingSet* set) override;

    ProductFeatures features;
    bool pluginMode = false;
    std::unique_ptr<juce::MenuBarComponent> menuBarComponent;
    core::Ref<control::ControllerMapping> keyboardMapping;

    JUCE_DECLARE_NON_COPYABLE (TorvaneMenuBar)
};

} // namespace torvane_program
