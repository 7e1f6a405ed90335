// Built outside the unity build: GLib's macros stay out of the other files.

#include "skin/widgets/DesktopFileIcons.h"

#include <gio/gio.h>

#include <sys/stat.h>

#include <map>
#include <memory>

namespace maquillage
{

namespace
{
    /** One folder of a theme: its size range and whether it holds scalable pictures. */
    struct ThemeFolder
    {
        juce::File folder;
        int size = 0, minSize = 0, maxSize = 0;
        bool scalable = false;
    };

    struct Theme
    {
        std::vector<ThemeFolder> folders;
        juce::StringArray inherits;
    };

    /** The folders icon themes live in, the user's first. */
    juce::Array<juce::File> iconBases()
    {
        juce::Array<juce::File> bases;
        const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
        const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
        bases.add (dataHome.isNotEmpty() ? juce::File (dataHome).getChildFile ("icons")
                                         : home.getChildFile (".local/share/icons"));
        bases.add (home.getChildFile (".icons"));
        auto dataDirs = juce::StringArray::fromTokens (
            juce::SystemStats::getEnvironmentVariable ("XDG_DATA_DIRS", "/usr/local/share:/usr/share"), ":",
            {});
        dataDirs.removeEmptyStrings();
        for (const auto& dir : dataDirs)
            if (juce::File::isAbsolutePath (dir))
                bases.add (juce::File (dir).getChildFile ("icons"));
        return bases;
    }

    /** The values of one section of an index file, by key. */
    std::map<juce::String, std::map<juce::String, juce::String>> readIndex (const juce::File& file)
    {
        // All sections are returned, keyed by name; lines ahead of the first heading go under the
        // empty name. A key's later value replaces an earlier one, and only the first equals sign
        // splits, so "A=b=c" gives the key A with the value b=c. A file that cannot be read gives
        // an empty map.
        std::map<juce::String, std::map<juce::String, juce::String>> sections;
        juce::String section;
        juce::StringArray lines;
        file.readLines (lines);
        for (const auto& raw : lines)
        {
            const auto line = raw.trim();
            if (line.startsWithChar ('[') && line.endsWithChar (']'))
                section = line.substring (1, line.length() - 1);
            else if (line.containsChar ('=') && !line.startsWithChar ('#'))
                sections[section][line.upToFirstOccurrenceOf ("=", false, false).trim()] =
                    line.fromFirstOccurrenceOf ("=", false, false).trim();
        }
        return sections;
    }

    /** The theme of the name from every base that has it; empty when none does. */
    Theme readTheme (const juce::String& name)
    {
        Theme theme;
        for (const auto& base : iconBases())
        {
            const auto root = base.getChildFile (name);
            const auto index = root.getChildFile ("index.theme");
            if (!index.existsAsFile())
                continue;

            auto sections = readIndex (index);
            auto& head = sections["Icon Theme"];
            // The first base that names parents settles them, while the folders of every base with
            // an index are added up.
            if (theme.inherits.isEmpty())
                theme.inherits = juce::StringArray::fromTokens (head["Inherits"], ",", {});
            for (const auto& dir : juce::StringArray::fromTokens (head["Directories"], ",", {}))
            {
                if (dir.trim().isEmpty())
                    continue;
                auto& values = sections[dir.trim()];
                ThemeFolder folder;
                folder.folder = root.getChildFile (dir.trim());
                // A missing Size reads as 0, and types other than Scalable are all treated as
                // sized folders.
                folder.size = values["Size"].getIntValue();
                folder.scalable = values["Type"] == "Scalable";
                folder.minSize =
                    values.count ("MinSize") != 0 ? values["MinSize"].getIntValue() : folder.size;
                folder.maxSize =
                    values.count ("MaxSize") != 0 ? values["MaxSize"].getIntValue() : folder.size;
                if (folder.folder.isDirectory())
                    theme.folders.push_back (folder);
            }
        }
        return theme;
    }

    /** The desktop's theme as the toolkit settings name it, or empty. */
    juce::String desktopThemeName()
    {
        const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
        const auto config =
            configHome.isNotEmpty()
                ? juce::File (configHome)
                : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".config");
        for (auto* version : {"gtk-4.0", "gtk-3.0"})
        {
            auto sections = readIndex (config.getChildFile (version).getChildFile ("settings.ini"));
            const auto name = sections["Settings"]["gtk-icon-theme-name"].unquoted();
            // The name becomes a folder name below each base, so one that is a path or a dot entry
            // would lead elsewhere.
            if (name.isNotEmpty() && !name.containsAnyOf ("/\\") && name != "." && name != "..")
                return name;
        }
        return {};
    }

    // Holds what has been read and drawn since the last clearCache. The icons depend on the chain
    // and the chain on the themes, so a change of desktop theme shows only after all three are
    // cleared. There is no lock.
    struct Cache
    {
        std::map<juce::String, Theme> themes;
        juce::StringArray chain;
        std::map<std::pair<juce::String, int>, juce::Image> icons;

        /** The themes looked in, in order: the desktop's, Adwaita and hicolor, each followed by those it
            inherits. */
        const juce::StringArray& themeChain()
        {
            // Adwaita and hicolor are added whatever the settings say, so an empty chain can only
            // mean that it was not worked out yet.
            if (!chain.isEmpty())
                return chain;

            // Depth first: a desktop theme X that inherits Y, with Y inheriting hicolor, gives X,
            // Y, hicolor, then Adwaita. The contains test also ends the recursion when themes
            // inherit each other.
            std::function<void (const juce::String&)> add = [&] (const juce::String& name)
            {
                if (name.isEmpty() || chain.contains (name))
                    return;
                chain.add (name);
                // The recursion can add themes to the map during this loop; the list walked here
                // stays valid, as std::map does not move its entries.
                for (const auto& parent : theme (name).inherits)
                    add (parent.trim());
            };
            add (desktopThemeName());
            add ("Adwaita");
            add ("hicolor");
            return chain;
        }

        // Reads a theme on its first use. One that is not installed is kept as an empty theme, so
        // the disk is not searched for it again. The reference holds until clearCache.
        const Theme& theme (const juce::String& name)
        {
            auto found = themes.find (name);
            if (found == themes.end())
                found = themes.emplace (name, readTheme (name)).first;
            return found->second;
        }
    };

    Cache& cache()
    {
        static Cache shared;
        return shared;
    }

    // Draws on a transparent square and keeps the proportions: a drawing of 48 by 24 at size 16
    // becomes 16 by 8, with 4 clear rows above and below.
    juce::Image drawnInto (const juce::Drawable& drawable, int size)
    {
        juce::Image image (juce::Image::ARGB, size, size, true);
        juce::Graphics g (image);
        drawable.drawWithin (g, juce::Rectangle<float> (static_cast<float> (size), static_cast<float> (size)),
                             juce::RectanglePlacement::centred, 1.0f);
        return image;
    }

    /** The picture of the file at the size; null when it does not load. */
    juce::Image loadIcon (const juce::File& file, int size)
    {
        if (file.hasFileExtension ("svg"))
        {
            const auto drawable = juce::Drawable::createFromSVGFile (file);
            return drawable != nullptr ? drawnInto (*drawable, size) : juce::Image();
        }

        const auto image = juce::ImageFileFormat::loadFrom (file);
        if (!image.isValid())
            return {};
        // A picture already of the size is only converted, which keeps its pixels as they are;
        // others are stretched to the square whatever their proportions.
        return image.getWidth() == size && image.getHeight() == size
                   ? image.convertedToFormat (juce::Image::ARGB)
                   : image.convertedToFormat (juce::Image::ARGB)
                         .rescaled (size, size, juce::Graphics::highResamplingQuality);
    }

    /** The candidate files of the name for the size, best first. */
    juce::Array<juce::File> candidatesFor (const juce::String& name, int size)
    {
        juce::Array<juce::File> above, scalable, below;
        std::vector<std::pair<int, juce::File>> aboveSized, belowSized;
        for (const auto& themeName : cache().themeChain())
        {
            for (const auto& folder : cache().theme (themeName).folders)
            {
                if (folder.scalable)
                {
                    const auto svg = folder.folder.getChildFile (name + ".svg");
                    if (svg.existsAsFile())
                        scalable.add (svg);
                    continue;
                }
                const auto png = folder.folder.getChildFile (name + ".png");
                if (!png.existsAsFile())
                    continue;
                (folder.size >= size ? aboveSized : belowSized).emplace_back (folder.size, png);
            }
            // Even a poor fit counts: a 16 pixel picture in the desktop's theme beats an exact
            // match in hicolor.
            if (!aboveSized.empty() || !scalable.isEmpty() || !belowSized.empty())
                break; // the first theme that has the name decides
        }

        // Stable, so that among equal sizes the user's own folder stays ahead of the system's.
        std::stable_sort (aboveSized.begin(), aboveSized.end(),
                          [] (const auto& a, const auto& b) { return a.first < b.first; });
        std::stable_sort (belowSized.begin(), belowSized.end(),
                          [] (const auto& a, const auto& b) { return a.first > b.first; });
        // For size 32 and folders of 16, 24, 48 and 64 plus a scalable one, the order is 48, 64,
        // the SVG, 24, 16: shrinking a picture comes first and enlarging one is the last resort.
        juce::Array<juce::File> ordered;
        for (const auto& [sized, file] : aboveSized)
            ordered.add (file);
        ordered.addArray (scalable);
        for (const auto& [sized, file] : belowSized)
            ordered.add (file);
        return ordered;
    }
} // namespace

juce::String DesktopFileIcons::contentTypeOf (const juce::File& file)
{
    // stat, never open: a pipe or a device would block a read.
    struct stat info
    {
    };
    // stat follows links, so a link to a folder counts as a folder. When it fails, as for a file
    // that does not exist, the name alone decides.
    if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISDIR (info.st_mode))
        return "inode/directory";

    gboolean uncertain = FALSE;
    // With no data given, GLib goes by the name alone. The text it returns must be freed here,
    // hence the copy first.
    auto* type = g_content_type_guess (file.getFileName().toRawUTF8(), nullptr, 0, &uncertain);
    juce::String result (juce::CharPointer_UTF8 (type != nullptr ? type : ""));
    g_free (type);
    return result;
}

juce::StringArray DesktopFileIcons::iconNamesOf (const juce::String& contentType)
{
    juce::StringArray names;
    if (contentType.isEmpty())
        return names;

    if (auto* icon = g_content_type_get_icon (contentType.toRawUTF8()))
    {
        // The names belong to the icon and end with a null pointer; they are copied before the
        // reference is given up below.
        if (G_IS_THEMED_ICON (icon))
            if (const auto* const* themed = g_themed_icon_get_names (G_THEMED_ICON (icon)))
                for (auto* name = themed; *name != nullptr; ++name)
                    names.addIfNotAlreadyThere (juce::String (juce::CharPointer_UTF8 (*name)));
        g_object_unref (icon);
    }

    if (auto* generic = g_content_type_get_generic_icon_name (contentType.toRawUTF8()))
    {
        names.addIfNotAlreadyThere (juce::String (juce::CharPointer_UTF8 (generic)));
        g_free (generic);
    }
    return names;
}

juce::File DesktopFileIcons::findIconFile (const juce::String& iconName, int size)
{
    // Whether the file loads is not checked here; iconFor walks the whole list for that reason.
    const auto candidates = candidatesFor (iconName, size);
    return candidates.isEmpty() ? juce::File() : candidates.getFirst();
}

juce::Image DesktopFileIcons::iconFor (const juce::File& file, int size)
{
    if (size < 1)
        return {};

    const auto type = contentTypeOf (file);
    // Files of one type share one picture per size; the path plays no part.
    const auto key = std::pair (type, size);
    auto& kept = cache().icons;
    if (const auto found = kept.find (key); found != kept.end())
        return found->second;

    juce::Image icon;
    // The type's own names come before the generic one, so a loadable picture of an earlier name
    // beats a better sized one of a later name. The inner break leaves only the candidates, hence
    // the second test.
    for (const auto& name : iconNamesOf (type))
    {
        // A file that does not load (a broken theme) gives way to the next candidate.
        for (const auto& candidate : candidatesFor (name, size))
            if ((icon = loadIcon (candidate, size)).isValid())
                break;
        if (icon.isValid())
            break;
    }

    // Reached when no theme had a loadable picture, and for an empty type, which has no names.
    if (!icon.isValid())
    {
        auto& lookAndFeel = juce::LookAndFeel::getDefaultLookAndFeel();
        const auto* fallback = type == "inode/directory" ? lookAndFeel.getDefaultFolderImage()
                                                         : lookAndFeel.getDefaultDocumentFileImage();
        if (fallback != nullptr)
            icon = drawnInto (*fallback, size);
    }

    // The fallback, or even a null picture, is kept too, so an icon installed later shows only
    // after clearCache.
    kept[key] = icon;
    return icon;
}

// References handed out by theme and themeChain end here; pictures already returned stay valid, as
// juce::Image shares its pixels by reference count.
void DesktopFileIcons::clearCache()
{
    auto& shared = cache();
    shared.themes.clear();
    shared.chain.clear();
    shared.icons.clear();
}

} // namespace maquillage
