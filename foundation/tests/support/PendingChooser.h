#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace testing_support
{

/** The framework's own file dialog that is modal now, or null: what a chooser launched without waiting
    shows where no desktop chooser program is installed. Message thread. */
inline juce::FileChooserDialogBox* pendingChooserBox()
{
    return dynamic_cast<juce::FileChooserDialogBox*> (juce::Component::getCurrentlyModalComponent());
}

/** Answers the pending dialog as a user would: the file typed into its name box and OK, or Cancel for an
    empty file. False when no dialog is pending. Message thread. */
inline bool answerPendingChooser (const juce::File& chosen)
{
    auto* box = pendingChooserBox();
    if (box == nullptr)
        return false;
    if (chosen == juce::File())
    {
        box->exitModalState (0);
        return true;
    }
    if (auto* content = box->getContentComponent())
        for (auto* child : content->getChildren())
            if (auto* files = dynamic_cast<juce::FileBrowserComponent*> (child))
            {
                files->setFileName (chosen.getFullPathName());
                box->exitModalState (1);
                return true;
            }
    return false;
}

/** Writes a transparent PNG picture of the size into the file, for a chooser to pick; the file. */
inline juce::File writeBlankPicture (const juce::File& file, int width, int height)
{
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (juce::Image (juce::Image::ARGB, width, height, true), out);
    return file;
}

} // namespace testing_support
