#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace vice
{

/** A pop-up menu that belongs to an object: shown without a modal loop of its own, so that a plug-in's host
    may delete the owner while it is up. The answer (the chosen item's id, 0 when dismissed) comes once the
    menu closes, unless this went first; deleting this takes a menu still up down. Message thread only. */
class OwnedPopupMenu
{
public:
    /** Gets the chosen item's id, or 0. */
    using Chosen = std::function<void (int itemId)>;

    OwnedPopupMenu() = default;
    OwnedPopupMenu (const OwnedPopupMenu&) = delete;
    OwnedPopupMenu& operator= (const OwnedPopupMenu&) = delete;

    /** The framework keeps a menu up after its target went; a menu up while this one's is can only be this
        one's (menus are modal). */
    ~OwnedPopupMenu()
    {
        if (shown)
            juce::PopupMenu::dismissAllActiveMenus();
    }

    /** Shows the menu and returns at once; chosen gets the answer when it closes, while this exists. */
    void show (juce::PopupMenu menu, const juce::PopupMenu::Options& options, Chosen chosen)
    {
        shown = true;
        menu.showMenuAsync (
            options,
            [this, alive = std::weak_ptr<bool> (token), chosen = std::move (chosen)] (int itemId)
            {
                if (alive.expired())
                    return;
                shown = false;
                if (chosen)
                    chosen (itemId);
            });
    }

    /** Whether the menu is up. */
    bool isShown() const noexcept { return shown; }

private:
    std::shared_ptr<bool> token = std::make_shared<bool> (true);
    bool shown = false;
};

} // namespace vice
