/*
 * Checks a skin source that reads its documents and pictures out of a zip archive, while its
 * drawings come from the folder the archive lies in. Each test writes real files into a temporary
 * directory, packs them with JUCE's builder or the zip tool, and opens the result by its full
 * path. A file that is missing or is no archive gives empty text instead of an error.
 */
#include "skin/layout/SkinSourceZip.h"

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::SkinSourceZip;

namespace
{
// Writes three small documents and packs them into an archive at the given name, which may include
// a subfolder. The builder reads the files when it writes the stream, so they must still exist at
// that point.
juce::File buildArchive (const testing_support::TempDirectory& dir, const juce::String& name)
{
    juce::ZipFile::Builder builder;
    auto add = [&builder, &dir] (const juce::String& entry, const juce::String& text)
    {
        // The loose files go below "content", away from the archive's own folder. Otherwise
        // icons/play.svg would lie beside the archive, and the test that expects no drawing from
        // inside would find one.
        auto file = dir.file ("content").getChildFile (entry);
        file.getParentDirectory().createDirectory();
        file.replaceWithText (text);
        builder.addFile (file, 9, entry);
    };

    add ("application.xml", "<application><body/></application>");
    add ("manifest.xml", "<manifest><name>Inside</name></manifest>");
    add ("icons/play.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\"/>");

    auto archive = dir.file (name);
    // A name such as "sub/skin.zip" needs its folder before the stream can create the file.
    archive.getParentDirectory().createDirectory();
    juce::FileOutputStream out (archive);
    builder.writeToStream (out, nullptr);
    return archive;
}
} // namespace

TEST (SkinSourceZip, AnArchiveListsNoSkinsAndServesItsTopDocuments)
{
    testing_support::TempDirectory dir;
    const auto archive = buildArchive (dir, "skin.zip");
    SkinSourceZip source (archive.getFullPathName(), -1);

    EXPECT_EQ (source.getNumSkins(), 0);
    EXPECT_EQ (source.getCurrentSkinIndex(), -1);
    // One for each document added; the icons folder does not count as an entry of its own.
    EXPECT_EQ (source.getNumEntries(), 3);
    EXPECT_EQ (source.loadApplicationDocument(), "<application><body/></application>");
    EXPECT_EQ (source.readText ("icons\\play.svg").isNotEmpty(), true) << "backslashes name entries too";
    EXPECT_EQ (source.loadDrawable ("icons/play.svg"), nullptr) << "drawings are not read from inside";
    EXPECT_TRUE (source.getFileList().isEmpty());
    EXPECT_EQ (source.createInputStream ("application.xml"), nullptr);
}

TEST (SkinSourceZip, DrawingsBesideTheArchiveAreReadButNothingOutsideItsFolder)
{
    testing_support::TempDirectory dir;
    // The archive lies one level down, so outside.svg is a real file that "../" reaches but that
    // is not in the archive's folder.
    const auto archive = buildArchive (dir, "sub/skin.zip");
    dir.file ("sub/beside.svg")
        .replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\"><rect width=\"1\" "
                          "height=\"1\"/></svg>");
    dir.file ("outside.svg")
        .replaceWithText ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1 1\"><rect width=\"1\" "
                          "height=\"1\"/></svg>");

    SkinSourceZip source (archive.getFullPathName(), -1);
    EXPECT_NE (source.loadDrawable ("beside.svg"), nullptr);
    // outside.svg has the same content as beside.svg, so its place alone explains the refusal,
    // whether it is named by a relative or by a full path.
    EXPECT_EQ (source.loadDrawable ("../outside.svg"), nullptr);
    EXPECT_EQ (source.loadDrawable (dir.file ("outside.svg").getFullPathName()), nullptr);
}

TEST (SkinSourceZip, AnArchiveMadeByTheZipToolIsRead)
{
    testing_support::TempDirectory dir;
    // Creating the file also creates the tree folder, which has to exist as the tool's working
    // folder.
    dir.file ("tree/application.xml").create();
    dir.file ("tree/application.xml").replaceWithText ("<application id=\"zipped\"/>");

    // The zip tool names entries relative to its working folder: run it inside the tree.
    ASSERT_TRUE (testing_support::runTool ({"zip", "-q", "-r", dir.file ("tool.zip").getFullPathName(), "."},
                                           {.workingFolder = dir.file ("tree")}));

    SkinSourceZip source (dir.file ("tool.zip").getFullPathName(), -1);
    EXPECT_EQ (source.loadApplicationDocument(), "<application id=\"zipped\"/>");
}

TEST (SkinSourceZip, AFileThatIsNoArchiveServesNothing)
{
    testing_support::TempDirectory dir;
    // The text starts with "PK" as zip files do, but no readable directory of entries follows, so
    // the source ends up with no entries.
    dir.file ("junk.zip").replaceWithText ("PK\x05\x06 this is not an archive");
    SkinSourceZip source (dir.file ("junk.zip").getFullPathName(), -1);
    EXPECT_EQ (source.getNumEntries(), 0);
    EXPECT_EQ (source.loadApplicationDocument(), "");

    SkinSourceZip missing (dir.file ("none.zip").getFullPathName(), -1);
    EXPECT_EQ (missing.loadApplicationDocument(), "");
}

TEST (SkinSourceZip, PicturesOfTheSameNameInTwoArchivesStayApart)
{
    testing_support::TempDirectory dir;

    // Packs a 4 by 4 picture of one colour under the entry name img.png. The two archives then
    // differ in their path and pixels but not in the entry's name.
    auto archiveWith = [&dir] (const juce::String& name, juce::Colour colour)
    {
        juce::Image picture (juce::Image::ARGB, 4, 4, true);
        picture.clear (picture.getBounds(), colour);
        const auto png = dir.file (name + ".png");
        {
            // The inner block closes this stream, so the PNG is completely on disk before the
            // builder reads it.
            juce::FileOutputStream out (png);
            juce::PNGImageFormat().writeImageToStream (picture, out);
        }

        juce::ZipFile::Builder builder;
        builder.addFile (png, 0, "img.png");
        auto archive = dir.file (name + ".zip");
        juce::FileOutputStream out (archive);
        builder.writeToStream (out, nullptr);
        return archive;
    };

    const auto redArchive = archiveWith ("red", juce::Colours::red);
    const auto blueArchive = archiveWith ("blue", juce::Colours::blue);
    SkinSourceZip red (redArchive.getFullPathName(), -1);
    SkinSourceZip blue (blueArchive.getFullPathName(), -1);

    // The order matters: red is read first, so pictures remembered by entry name alone would hand
    // the red one to the second archive, whose blue value would then be 0 instead of 255.
    const auto first = red.readImage ("img.png");
    const auto second = blue.readImage ("img.png");
    ASSERT_TRUE (first.isValid() && second.isValid());
    EXPECT_EQ (first.getPixelAt (1, 1).getRed(), 255);
    EXPECT_EQ (second.getPixelAt (1, 1).getBlue(), 255) << "not the first archive's picture";
}
