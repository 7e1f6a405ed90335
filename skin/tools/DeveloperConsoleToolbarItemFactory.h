#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

class DeveloperConsole;

/** Makes the developer console's toolbar items: "Clear", "Reload Skin" and the search field, each heard by
    the console. Message thread. */
class DeveloperConsoleToolbarItemFactory : public juce::ToolbarItemFactory
{
public:
    /** The items' identifiers. */
    enum ItemIds
    {
        clearItem = 1,
        attachDebuggerItem = 2,
        reloadSkinItem = 3,
        searchItem = 4
    };

    /** A factory for the console (not owned). Message thread. */
    explicit DeveloperConsoleToolbarItemFactory (DeveloperConsole& console);

    ~DeveloperConsoleToolbarItemFactory() override;

    /** 1, 3 and 4. Message thread. */
    void getAllToolbarItemIds (juce::Array<int>& ids) override;

    /** 1, 3 and 4. Message thread. */
    void getDefaultItemSet (juce::Array<int>& ids) override;

    /** The item of the identifier, or null. Message thread. */
    juce::ToolbarItemComponent* createItem (int itemId) override;

private:
    DeveloperConsole& console;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DeveloperConsoleToolbarItemFactory)
};

} // namespace maquillage
