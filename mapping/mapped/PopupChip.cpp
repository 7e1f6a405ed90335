#include "mapping/mapped/PopupChip.h"

namespace mapped
{

PopupChip::~PopupChip()
{
    delete window;
    window = nullptr;
}

void PopupChip::windowCloseRequested (const PopupWindow*)
{
    windowClosing();
    window = nullptr;
}

void PopupChip::showWindow (const juce::String& title, juce::Component* content, int width, int height,
                            bool resizable)
{
    window = new PopupWindow (title, content);
    window->addListener (this);
    if (resizable)
        window->setResizable (true, false);
    window->open (width, height);
}

} // namespace mapped
