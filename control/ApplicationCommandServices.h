#pragma once

#include "control/ControlAddress.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace control
{

class ControllerMappingTable;

/** The control centre's services around its juce::ApplicationCommandManager: registering a command
    target's commands, menu items that show the computer-keyboard mapping's shortcuts, and looking commands
    up. Message thread only, like the command manager. */
class ApplicationCommandServices
{
public:
    /** Works on the manager, reading the keyboard mappings from the table; both must outlive the
        object. */
    ApplicationCommandServices (juce::ApplicationCommandManager& commandManager,
                                const ControllerMappingTable& mappingTable) noexcept
        : manager (commandManager), mappings (mappingTable)
    {
    }

    /** Registers every command of the target, in the target's order, with the description it gives. */
    void registerApplicationCommands (juce::ApplicationCommandTarget& target);

    /** Adds the command to the menu. With keyboard mappings active the command's shortcuts become those
        of the mappings first. A description ending in "..." gives the item its translated text and the
        three dots, whatever the display name; otherwise the item shows the display name. */
    void addCommandMenuItem (juce::PopupMenu& menu, juce::CommandID commandId,
                             const juce::String& displayName);

    /** Copies the registered description of the command into info; false, info unchanged, when the
        command is not registered. */
    bool findCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info) const;

    /** The Application addresses of the category's commands, in the command manager's order. */
    std::vector<ControlAddress> getCategoryAddresses (const juce::String& category) const;

private:
    juce::ApplicationCommandManager& manager;
    const ControllerMappingTable& mappings;

    void takeShortcutsFromKeyboardMappings (juce::CommandID commandId);
};

} // namespace control
