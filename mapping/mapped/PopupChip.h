#pragma once

#include "mapping/mapped/Chip.h"
#include "mapping/mapped/PopupWindow.h"

namespace mapped
{

/** A named chip with a window of its own: open from its opening until the user closes the window or the
    chip goes, which deletes the window without telling anyone. Message thread, except the inner chip's
    processing. */
class PopupChip : public Chip, public PopupWindowListener
{
public:
    /** Deletes an open window, with its content, telling nobody. Message thread. */
    ~PopupChip() override;

    /** Forgets the closing window, which deletes itself right after. Message thread. */
    void windowCloseRequested (const PopupWindow* window) override;

    /** The open window, or null. Message thread. */
    PopupWindow* getWindow() const noexcept { return window; }

protected:
    explicit PopupChip (mapping::Chip* innerChip) : Chip (innerChip) {}

    /** Puts the content in a new window of the title, listens to it, then sizes, centres and shows it
        (resizable by its border when asked). Message thread. */
    void showWindow (const juce::String& title, juce::Component* content, int width, int height,
                     bool resizable = false);

    /** The user closes the window: what the chip lets go of before the window deletes its content.
        Message thread. */
    virtual void windowClosing() {}

private:
    PopupWindow* window = nullptr;
};

} // namespace mapped
