#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace maquillage
{

/** The icons the desktop shows for files, by the freedesktop icon theme rules: a file's content type comes
    from its name and its kind alone (a folder is "inode/directory"; the file is never opened, so a pipe or
    a device cannot block), its icon names (the type's own, then its generic one) are looked up in the
    desktop's theme, then "Adwaita", then "hicolor" (each with the themes it inherits). The smallest
    picture at or above the size wins, else the scalable one; a type without any gets the toolkit's
    document or folder picture. Results are kept by type and size. Message thread. */
class DesktopFileIcons
{
public:
    /** The icon of the file, size by size pixels; null for a size below 1. */
    static juce::Image iconFor (const juce::File& file, int size);

    /** The content type of the file by its name and kind ("audio/x-wav", "inode/directory"). */
    static juce::String contentTypeOf (const juce::File& file);

    /** The icon names of the content type, the most specific first. */
    static juce::StringArray iconNamesOf (const juce::String& contentType);

    /** The file of the icon name in the themes for the size, or none: a picture of the smallest size at
        or above it, else a scalable one, else the largest below it. */
    static juce::File findIconFile (const juce::String& iconName, int size);

    /** Forgets the icons kept and the themes read. */
    static void clearCache();
};

} // namespace maquillage
