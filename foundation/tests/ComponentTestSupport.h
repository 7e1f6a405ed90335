#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace component_test_support
{

/** A mouse event on the component at a point in its own coordinates, from the main mouse source, as JUCE
    would deliver it. Message thread only. */
inline juce::MouseEvent mouseEventOn (juce::Component& component, juce::Point<float> position = {2.0f, 2.0f},
                                      juce::ModifierKeys modifiers = {}, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
                             juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &component,
                             &component, now, position, now, clicks, false);
}

/** The text caret inside an editor (its first caret component, searched depth first), or null. Message
    thread only. */
inline juce::CaretComponent* caretOf (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
    {
        if (auto* caret = dynamic_cast<juce::CaretComponent*> (child))
            return caret;
        if (auto* found = caretOf (*child))
            return found;
    }
    return nullptr;
}

/** The component's snapshot drawn over an opaque background. Message thread only. */
inline juce::Image snapshotOver (juce::Component& component, juce::Colour background = juce::Colours::white)
{
    auto snapshot = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    juce::Image flattened (juce::Image::ARGB, snapshot.getWidth(), snapshot.getHeight(), true);
    juce::Graphics g (flattened);
    g.fillAll (background);
    g.drawImageAt (snapshot, 0, 0);
    return flattened;
}

/** Writes the image as a PNG into the folder named by SELKIRT_SNAPSHOT_DIR, when it is set, so that a
    developer can look at what a test drew. Message thread only. */
inline void keepSnapshot (const juce::Image& image, const juce::String& name)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("SELKIRT_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        return;

    auto file = juce::File (folder).getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);
}

} // namespace component_test_support
