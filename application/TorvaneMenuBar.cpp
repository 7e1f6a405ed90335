/*
 * Builds the two menus on demand: JUCE asks for the titles, then for a menu by its index, and each
 * request makes a fresh popup from command ids. The control centre adds the items, with texts from
 * the program editor's command info. A flag set at construction decides whether the model owns a
 * menu bar component. Language and mapping changes mark the menus as stale, so JUCE asks again.
 */
#include "application/TorvaneMenuBar.h"

#include "application/ProgramEditor.h"

#include "skin/layout/LayoutManager.h"

#include "control/ControlCenter.h"
#include "control/EventMappingSet.h"
#include "program/ProgramAccessors.h"

#include "foundation/vice/WindowUtilities.h"

namespace torvane_program
{
namespace
{
    void addCommand (juce::PopupMenu& menu, juce::CommandID id, const ProductFeatures& features)
    {
        // Without a control centre the item is left out, so a menu can come back empty.
        if (auto* centre = control::ControlCenter::getInstance())
            centre->addCommandMenuItem (menu, id, ProgramEditor::makeCommandInfo (id, features).description);
    }
} // namespace

TorvaneMenuBar::TorvaneMenuBar (const ProductFeatures& productFeatures)
    : features (productFeatures), pluginMode (productFeatures.audioPluginSpec)
{
    if (pluginMode)
    {
        menuBarComponent = std::make_unique<juce::MenuBarComponent> (this);

        // The layout manager gets a plain pointer; the component stays owned by this object.
        if (auto* layout = maquillage::LayoutManager::getInstance())
            layout->getComponentFactory().registerComponent (menuBarComponent.get(), kNonNativeMenuId);
    }

    // The mapping is kept so that the destructor leaves the same object it joined, without asking
    // the control centre again.
    if (auto* centre = control::ControlCenter::getInstance())
        keyboardMapping = centre->getControllerMapping (control::ControllerMapping::Kinds::keyboard, 0);

    if (keyboardMapping != nullptr)
        keyboardMapping->getInputMappings().addListener (this);
}

TorvaneMenuBar::~TorvaneMenuBar()
{
    if (keyboardMapping != nullptr)
        keyboardMapping->getInputMappings().removeListener (this);

    // The bar points to this object as its model and detaches from it when deleted, so it must go
    // first.
    menuBarComponent.reset();
}

juce::StringArray TorvaneMenuBar::getMenuBarNames()
{
    if (pluginMode)
        return {juce::translate ("General"), juce::translate ("File")};

    return {getApplicationName(), juce::translate ("File")};
}

juce::PopupMenu TorvaneMenuBar::getMenuForIndex (int index, const juce::String&)
{
    // Indexes follow the order of getMenuBarNames: 0 is the general menu, 1 is "File", and others
    // give an empty menu.
    if (index == 0)
        return createApplicationMenu();

    juce::PopupMenu file;

    if (index == 1)
        addCommand (file, ProgramEditor::commandImport, features);

    return file;
}

void TorvaneMenuBar::menuItemSelected (int, int) {}

juce::PopupMenu TorvaneMenuBar::createApplicationMenu()
{
    juce::PopupMenu menu;
    addCommand (menu, ProgramEditor::commandAbout, features);
    addCommand (menu, ProgramEditor::commandFaq, features);
    addCommand (menu, ProgramEditor::commandWatchTutorials, features);
    menu.addSeparator();
    addCommand (menu, ProgramEditor::commandPreferences, features);
    menu.addSeparator();
    addCommand (menu, ProgramEditor::commandInstallDefaultPacks, features);

    if (!features.audioPluginSpec && features.embedAudioPlugin)
        addCommand (menu, ProgramEditor::commandInstallPlugins, features);

    return menu;
}

void TorvaneMenuBar::localisationChanged (const babylon::Localisation*)
{
    menuItemsChanged();

    // The host's main menu is never touched from the plug-in.
    if (!pluginMode)
        vice::setMainMenu (this);
}

void TorvaneMenuBar::mappingChanged (const control::EventMappingSet*)
{
    menuItemsChanged();
}

} // namespace torvane_program
