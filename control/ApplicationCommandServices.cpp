/*
 * Keeps a JUCE command manager in step with the controller mapping table. Look-ups by identifier
 * or category read the manager's own list, so a command has to be registered before they find it.
 * Adding a menu item also rewrites that command's key presses in the manager, so building a menu
 * changes shared state.
 */
#include "control/ApplicationCommandServices.h"

#include "control/ControllerMappingTable.h"
#include "control/KeyboardEvent.h"

namespace control
{

void ApplicationCommandServices::registerApplicationCommands (juce::ApplicationCommandTarget& target)
{
    juce::Array<juce::CommandID> commands;
    target.getAllCommands (commands);

    for (const auto commandId : commands)
    {
        juce::ApplicationCommandInfo info (commandId);
        target.getCommandInfo (commandId, info);
        manager.registerCommand (info);
    }
}

void ApplicationCommandServices::takeShortcutsFromKeyboardMappings (juce::CommandID commandId)
{
    const int keyboardCount = mappings.getCount (ControllerMapping::Kinds::keyboard);

    // With no keyboard mapping the key presses the command already has stay; clearing them would
    // leave it without a shortcut.
    if (keyboardCount == 0)
        return;

    auto* keyMappings = manager.getKeyMappings();
    // Cleared once, ahead of the loops, so that the keys of several mappings add up. A command
    // that none of them binds ends up with no shortcut.
    keyMappings->clearAllKeyPresses (commandId);

    const ControlAddress address (ControlAddress::applicationTag, static_cast<uint32_t> (commandId));

    for (int m = 0; m < keyboardCount; ++m)
    {
        const auto mapping = mappings.get (ControllerMapping::Kinds::keyboard, m);
        const auto& set = mapping->getInputMappings();
        const int count = set.getMappingCountOfControl (address);

        for (int i = 0; i < count; ++i)
        {
            EventMapping eventMapping;
            set.getMappingOfControl (address, i, eventMapping);

            // Only the first event counts; a null or non-keyboard event fails the cast and adds
            // nothing.
            if (const auto* keys = dynamic_cast<const KeyboardEvent*> (eventMapping.getFirstEvent()))
                keyMappings->addKeyPress (commandId, keys->getKeyPress());
        }
    }
}

void ApplicationCommandServices::addCommandMenuItem (juce::PopupMenu& menu, juce::CommandID commandId,
                                                     const juce::String& displayName)
{
    takeShortcutsFromKeyboardMappings (commandId);

    juce::ApplicationCommandInfo info (commandId);
    // Called for the info it fills in. Without a target the texts stay empty and the display name
    // is used.
    manager.getTargetForCommand (commandId, info);

    const auto text = info.description.isNotEmpty() ? info.description : info.shortName;
    // The dots are not part of the translation key: "Open..." looks up "Open" and gets "..." back
    // afterwards.
    const auto itemText =
        text.endsWith ("...") ? juce::translate (text.dropLastCharacters (3)) + "..." : displayName;

    menu.addCommandItem (&manager, commandId, itemText);
}

bool ApplicationCommandServices::findCommandInfo (juce::CommandID commandId,
                                                  juce::ApplicationCommandInfo& info) const
{
    const auto* registered = manager.getCommandForID (commandId);

    if (registered == nullptr)
        return false;

    info = *registered;
    return true;
}

std::vector<ControlAddress>
ApplicationCommandServices::getCategoryAddresses (const juce::String& category) const
{
    std::vector<ControlAddress> addresses;

    for (const auto commandId : manager.getCommandsInCategory (category))
        addresses.emplace_back (ControlAddress::applicationTag, static_cast<uint32_t> (commandId));

    return addresses;
}

} // namespace control
