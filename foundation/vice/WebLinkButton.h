#pragma once

#include "foundation/sys/DesktopOpener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vice
{

/** A link whose click opens its address in the user's browser through sys::openWebLink (web addresses
    only, no shell, no fork). The toolkit's own link opens it through a shell that it forks the whole
    program to start, which holds the audio thread up (vice::makeFileChooser says how). Message thread. */
class WebLinkButton : public juce::HyperlinkButton
{
public:
    using juce::HyperlinkButton::HyperlinkButton;

    void clicked() override { sys::openWebLink (getURL().toString (true)); }
};

} // namespace vice
