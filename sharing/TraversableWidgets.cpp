/*
 * Lets Tab leave a text editor and plain Return press a button.
 */
#include "sharing/TraversableWidgets.h"

namespace remote_media
{

bool TraversableTextEditor::keyPressed (const juce::KeyPress& key)
{
    // Compares the key code alone, so Shift+Tab matches too.
    if (key.getKeyCode() == juce::KeyPress::tabKey)
    {
        moveKeyboardFocusToSibling (!key.getModifiers().isShiftDown());
        return true;
    }

    return juce::TextEditor::keyPressed (key);
}

bool TraversableTextButton::keyPressed (const juce::KeyPress& key)
{
    // Compares modifiers as well: Shift+Return does not click.
    if (key == juce::KeyPress::returnKey && isEnabled())
    {
        triggerClick();
        return true;
    }

    return false;
}

} // namespace remote_media
