/*
 * Checks which icon a file path gets, first from the desktop theme lookup itself and then through
 * the widget that shows it. Expected pictures are loaded straight from the installed Adwaita theme
 * and compared by pixels, so these tests need that theme on the machine. Lookups are cached, which
 * is why the helper that redirects the user's data folder clears the cache both on entry and on
 * exit. The widget tests follow a path from its parameter, template arguments or control value to
 * the icon and its size.
 */
#include "skin/widgets/StylableFileIconComponent.h"

#include "skin/widgets/DesktopFileIcons.h"
#include "skin/tests/support/WidgetSkins.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>

namespace file_icon_test
{

using control::ControlValue;
using maquillage::DesktopFileIcons;
using maquillage::StylableFileIconComponent;

const juce::File kAdwaita ("/usr/share/icons/Adwaita");

/** Whether two pictures are both there, of one size and the same pixels. */
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    // Validity comes first, so two pictures that both failed to load do not count as equal.
    return a.isValid() && b.isValid() && skin_testing::sameImagePixels (a, b);
}

/** The theme's picture of the file as the widget shows it. */
juce::Image themePicture (const juce::String& relativePath)
{
    // The picture is brought to ARGB, as a PNG may decode to another pixel format and the
    // comparison is meant to be about the pixels.
    return juce::ImageFileFormat::loadFrom (kAdwaita.getChildFile (relativePath))
        .convertedToFormat (juce::Image::ARGB);
}

/** A widget of the size made from a "filePath" parameter. */
std::unique_ptr<StylableFileIconComponent> iconWidget (const juce::String& path, int width = 48,
                                                       int height = 48)
{
    // The size is set before initialise, so it is already known when the path arrives. A width and
    // height of 0 give a widget without a size.
    auto widget = std::make_unique<StylableFileIconComponent>();
    widget->setSize (width, height);
    juce::XmlElement element ("fileIcon");
    auto* param = element.createNewChildElement ("param");
    param->setAttribute ("name", "filePath");
    param->setAttribute ("value", path);
    // The element lives on the stack and is gone when the function returns, so the widget must
    // have copied the path by then.
    widget->initialise ({}, {}, nullptr, nullptr, &element);
    return widget;
}

/** Points the icon themes of this user at the folder while it lives. */
struct ScopedDataHome
{
    explicit ScopedDataHome (const juce::File& folder)
    {
        // The old value is copied into a string before setenv runs, because the pointer from
        // getenv may not survive a change of the variable.
        if (const auto* was = std::getenv ("XDG_DATA_HOME"))
            previous = was;
        setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
        // Without this, icons found under the former folder would still be answered from the
        // cache.
        DesktopFileIcons::clearCache();
    }

    ~ScopedDataHome()
    {
        // An empty saved string stands for a variable that was not set, so it is removed instead
        // of being set to an empty value.
        if (previous.isEmpty())
            unsetenv ("XDG_DATA_HOME");
        else
            setenv ("XDG_DATA_HOME", previous.toRawUTF8(), 1);
        // Icons cached during the scope come from the temporary folder and must not reach later
        // tests.
        DesktopFileIcons::clearCache();
    }

    juce::String previous;
};

} // namespace file_icon_test

using namespace file_icon_test;

TEST (DesktopFileIcons, FilesGetTheThemesIconOfTheirTypeByNameAndKind)
{
    // Stops here when the theme is not installed, since the pictures compared below could not be
    // loaded.
    ASSERT_TRUE (kAdwaita.isDirectory());
    testing_support::TempDirectory temp;
    const auto folder = temp.file ("Samples");
    ASSERT_TRUE (folder.createDirectory());

    EXPECT_EQ (DesktopFileIcons::contentTypeOf (temp.file ("kick.wav")), "audio/x-wav")
        << "by name: it need not exist";
    EXPECT_EQ (DesktopFileIcons::contentTypeOf (folder), "inode/directory");
    EXPECT_TRUE (DesktopFileIcons::iconNamesOf ("audio/x-wav").contains ("audio-x-generic"));

    struct Case
    {
        const char* name;
        juce::File file;
        const char* picture;
        int size;
    };
    // An unknown extension falls back to the generic application picture. The request for 40 is
    // served from the 48 picture, scaled down.
    const Case cases[] = {
        {"a sound", temp.file ("kick.wav"), "48x48/mimetypes/audio-x-generic.png", 48},
        {"a folder", folder, "48x48/places/folder.png", 48},
        {"a name of no known type", temp.file ("notes.zzqx"), "48x48/mimetypes/application-x-generic.png",
         48},
        {"the smallest picture at or above the size", temp.file ("kick.wav"),
         "48x48/mimetypes/audio-x-generic.png", 40},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto expected = themePicture (c.picture);
        const auto icon = DesktopFileIcons::iconFor (c.file, c.size);
        ASSERT_EQ (icon.getWidth(), c.size);
        // At 48 the theme's picture is compared as it is. At 40 it is first rescaled here with
        // high quality, so the lookup has to use the same resampling for the pixels to agree.
        EXPECT_TRUE (samePixels (
            icon, c.size == expected.getWidth()
                      ? expected
                      : expected.rescaled (c.size, c.size, juce::Graphics::highResamplingQuality)));
    }

    // Kept by type and size.
    const auto first = DesktopFileIcons::iconFor (temp.file ("a.wav"), 48);
    // Comparing two juce images with == asks whether they share the same pixel data, not whether
    // they look alike. Two different names of one type thus prove that the second answer came from
    // the cache.
    EXPECT_TRUE (first == DesktopFileIcons::iconFor (temp.file ("b.wav"), 48));
    EXPECT_FALSE (DesktopFileIcons::iconFor (temp.file ("a.wav"), 0).isValid());
}

TEST (DesktopFileIcons, PipesDevicesAndBrokenThemeFilesNeitherBlockNorFail)
{
    testing_support::TempDirectory temp;
    const auto fifo = temp.file ("feed.wav");
    // The pipe has a sound file's name, so it can get an icon by that name without being opened.
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // Nothing is read: a pipe without a writer or an endless device would block or never end.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE (DesktopFileIcons::iconFor (fifo, 48).isValid());
    EXPECT_TRUE (DesktopFileIcons::iconFor (juce::File ("/dev/zero"), 48).isValid());
    // The bound of five seconds is wide, to catch a wait with a timeout and not a slow machine. A
    // read that blocked for good would hang before this line.
    EXPECT_LT (std::chrono::steady_clock::now() - start, std::chrono::seconds (5));

    // A broken picture in the user's copy of the theme gives way to the next one.
    const auto data = temp.file ("data");
    const auto theme = data.getChildFile ("icons/Adwaita");
    // Creating the nested folder also creates its parents, so it has to come before the index file
    // is written into the theme folder.
    ASSERT_TRUE (theme.getChildFile ("48x48/mimetypes").createDirectory());
    ASSERT_TRUE (theme.getChildFile ("index.theme")
                     .replaceWithText ("[Icon Theme]\nName=Adwaita\nDirectories=48x48/mimetypes\n\n"
                                       "[48x48/mimetypes]\nSize=48\nType=Fixed\n"));
    ASSERT_TRUE (
        theme.getChildFile ("48x48/mimetypes/audio-x-generic.png").replaceWithText ("not a picture"));
    // Set up after the theme files are written, so no lookup can see half of them. Being declared
    // after temp, it restores the variable before temp is destroyed.
    ScopedDataHome home (data);
    // The search goes by name and size and does not decode, so it returns the broken file. The
    // step to the next picture happens in iconFor, which is why the two expectations differ.
    EXPECT_EQ (DesktopFileIcons::findIconFile ("audio-x-generic", 48),
               theme.getChildFile ("48x48/mimetypes/audio-x-generic.png"));
    EXPECT_TRUE (samePixels (DesktopFileIcons::iconFor (temp.file ("kick.wav"), 48),
                             themePicture ("48x48/mimetypes/audio-x-generic.png")));
}

TEST (StylableFileIconComponent, APathWithPlaceholdersWaitsForItsArguments)
{
    testing_support::TempDirectory temp;
    auto widget = iconWidget ("{{folder}}/{{name}}");
    // With unfilled placeholders there is no path yet, so there is no icon either.
    EXPECT_FALSE (widget->getIcon().isValid());
    EXPECT_TRUE (widget->hasTemplateKeys());
    juce::StringArray keys;
    widget->getTemplateKeys (keys);
    // The keys come without their braces, in the order in which the path has them.
    EXPECT_EQ (keys, juce::StringArray ("folder", "name"));

    juce::StringPairArray arguments;
    arguments.set ("folder", temp.getFolder().getFullPathName());
    arguments.set ("name", "kick.wav");
    EXPECT_TRUE (widget->setTemplateArguments (arguments));
    const auto sound = widget->getIcon();
    ASSERT_TRUE (sound.isValid());
    EXPECT_EQ (sound.getWidth(), 48);
    // The control value is the filled path, not the template.
    EXPECT_EQ (*widget->getControlValue().getString(), temp.file ("kick.wav").getFullPathName());

    // The placeholders stay: later arguments give another icon.
    arguments.set ("name", "notes.txt");
    EXPECT_TRUE (widget->setTemplateArguments (arguments));
    EXPECT_TRUE (widget->getIcon().isValid());
    // Both icons are valid, so this shows that the picture really changed with the type of the new
    // name.
    EXPECT_FALSE (samePixels (widget->getIcon(), sound));
}

TEST (StylableFileIconComponent, ItsSizeAndStatesDecideTheIcon)
{
    testing_support::TempDirectory temp;
    auto unsized = iconWidget (temp.file ("kick.wav").getFullPathName(), 0, 0);
    EXPECT_EQ (unsized->getIcon().getWidth(), 32) << "32 on a display of scale 1";

    auto widget = iconWidget ({});
    EXPECT_FALSE (widget->getIcon().isValid());
    widget->setControlValue (
        {}, ControlValue (ControlValue::stringTag, temp.file ("kick.wav").getFullPathName()));
    EXPECT_TRUE (widget->getIcon().isValid());
    // An integer is not a path: it becomes the text "3" and the icon of the last path stays.
    widget->setControlValue ({}, ControlValue (ControlValue::integerTag, 3));
    EXPECT_TRUE (widget->getIcon().isValid()) << "another kind goes to the block";
    EXPECT_EQ (widget->getText(), "3");
    // The widget is no longer square, and the icon takes the smaller side, 24 of 24 by 40, where
    // it had 48 before.
    widget->setSize (24, 40);
    EXPECT_EQ (widget->getIcon().getWidth(), 24) << "loaded again at the new size";
    widget->setControlValue ({}, ControlValue (ControlValue::stringTag, ""));
    EXPECT_FALSE (widget->getIcon().isValid());

    // A missing file still has a type by its name; a relative path has none.
    widget->setControlValue ({}, ControlValue (ControlValue::stringTag, "/no/such/folder/loop.mp3"));
    EXPECT_TRUE (widget->getIcon().isValid());
    widget->setControlValue ({}, ControlValue (ControlValue::stringTag, "loop.mp3"));
    EXPECT_FALSE (widget->getIcon().isValid());
}
