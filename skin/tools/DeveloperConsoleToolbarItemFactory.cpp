/*
 * Makes the developer console's toolbar items and connects them to the console. The toolbar asks
 * for the identifiers, then calls createItem() for each and owns what it returns. Buttons report
 * clicks to the console, while the search item reports through its text editor. The console is
 * held by reference and must outlive the factory.
 */
#include "skin/tools/DeveloperConsoleToolbarItemFactory.h"

#include "skin/layout/BuiltInResources.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/tools/CustomToolbarTextEditor.h"

namespace maquillage
{

namespace
{
    // Loads a built-in SVG as a drawable. When the resource is missing, is not valid XML or yields
    // no drawable, the result is an empty path and never null, so the button still works without a
    // picture.
    std::unique_ptr<juce::Drawable> makeToolbarIcon (const char* svgName)
    {
        int size = 0;
        const auto* text = getNamedResource (svgName, size);

        // The size is passed along, so the text need not end in a zero.
        if (text != nullptr && size > 0)
            if (auto svg = juce::parseXML (juce::String::fromUTF8 (text, size)))
                if (auto drawable = juce::Drawable::createFromSVG (*svg))
                    return drawable;

        return std::make_unique<juce::DrawablePath>();
    }
} // namespace

DeveloperConsoleToolbarItemFactory::DeveloperConsoleToolbarItemFactory (DeveloperConsole& owner)
    : console (owner)
{
}

DeveloperConsoleToolbarItemFactory::~DeveloperConsoleToolbarItemFactory() = default;

void DeveloperConsoleToolbarItemFactory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    ids.addArray ({clearItem, reloadSkinItem, searchItem});
}

void DeveloperConsoleToolbarItemFactory::getDefaultItemSet (juce::Array<int>& ids)
{
    // The order here is the order in which a toolbar filled with the defaults shows the items.
    ids.addArray ({clearItem, reloadSkinItem, searchItem});
}

juce::ToolbarItemComponent* DeveloperConsoleToolbarItemFactory::createItem (int itemId)
{
    juce::ToolbarItemComponent* item = nullptr;

    switch (itemId)
    {
    case clearItem:
        item = new juce::ToolbarButton (itemId, "Clear", makeToolbarIcon ("clear_icon.svg"), nullptr);
        item->setName ("Clear");
        break;
    case attachDebuggerItem:
        item = new juce::ToolbarButton (itemId, "Attach Debugger", makeToolbarIcon ("debugger_icon.svg"),
                                        nullptr);
        item->setName ("Attach Debugger");
        item->setClickingTogglesState (true);
        break;
    case reloadSkinItem:
        item = new juce::ToolbarButton (itemId, "Reload Skin", makeToolbarIcon ("reload_icon.svg"), nullptr);
        item->setName ("Reload Skin");
        break;
    case searchItem:
    {
        auto* search = new CustomToolbarTextEditor (itemId, "search");
        search->setName ("Search");
        // The console listens to the editor itself, because typing happens there and not on the
        // toolbar item.
        search->getEditor().addListener (&console);
        item = search;
        break;
    }
    default:
        // An unknown identifier leaves here, before the shared steps below use the item.
        return nullptr;
    }

    // The identifier as text, so that 3 becomes "3" and the item can be looked up by component ID.
    item->setComponentID (juce::String (itemId));

    // The search item is left out, since its editor already has the console as listener.
    if (itemId != searchItem)
        item->addListener (&console);

    return item;
}

} // namespace maquillage
