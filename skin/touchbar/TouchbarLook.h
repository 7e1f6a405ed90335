#pragma once

#include "skin/touchbar/HeadlessTouchBar.h"

namespace maquillage
{

class LayoutComponentStyle;
class SkinSource;

/** The icon of a skin image path as a bar shows it, 18 by 18 points: the source's image at its natural
    size, else (and always for ".svg" paths) its drawing rendered centred into 36 by 36 pixels, which stay
    empty when the path names no drawing either. No icon for an empty path. Message thread. */
headless::Picture loadTouchbarIcon (SkinSource* source, const juce::String& path);

/** What a bar's button copies from its skin node's style: bezel and title colours and the icon, each
    normal and active. Message thread. */
struct TouchbarButtonLook
{
    /** Takes "background-color", "background-color-active", "color", "color-active" (their defaults when
        unset) and the icons of "background-image" and "background-image-active". */
    void read (const LayoutComponentStyle& style, SkinSource* source);

    /** Shows the active or the normal values on the button, with the button's state. */
    void applyTo (headless::Button& button, bool on) const;

    juce::Colour normalColor, activeColor, normalTextColor, activeTextColor;
    headless::Picture normalIcon, activeIcon;
};

} // namespace maquillage
