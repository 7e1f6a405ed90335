/*
 * Checks skins read from disk: finding the manifest, decoding texts, listing and exporting files,
 * and loading drawings. Each test writes a small skin into a temporary folder and opens it either
 * by the folder or by the path of its manifest. The last test runs the same pictures through a zip
 * skin too. Problems are reported through the developer console, a singleton shared by the tests,
 * so it is cleared before its text is read.
 */
#include "skin/layout/SkinSourceFile.h"
#include "skin/layout/SkinSourceZip.h"

#include "skin/layout/DeveloperConsole.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

using maquillage::DeveloperConsole;
using maquillage::SkinSourceFile;

namespace
{
// Creates missing parent folders, so a test can name "dark/manifest.xml" directly. The text goes
// out as UTF-8 without a byte order mark and with "\n" line ends, the same on each platform.
void write (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, "\n");
}

// For contents that must reach the disk byte for byte, such as byte order marks and invalid UTF-8.
void writeBytes (const juce::File& file, std::initializer_list<unsigned char> bytes)
{
    file.getParentDirectory().createDirectory();
    std::vector<unsigned char> data (bytes);
    file.replaceWithData (data.data(), data.size());
}
} // namespace

TEST (SkinSourceFile, AFolderSkinIsReadAndAMissingTextIsLogged)
{
    testing_support::TempDirectory skin;
    write (skin.file ("manifest.xml"), "<manifest default=\"1\"><name>Folder</name></manifest>");
    write (skin.file ("application.xml"), "<application/>");

    // The index passed is -1, yet 0 is current afterwards, because the manifest marks its skin as
    // default.
    SkinSourceFile source (skin.getFolder().getFullPathName(), -1);
    ASSERT_EQ (source.getNumSkins(), 1);
    EXPECT_FALSE (source.isBuiltIn());
    EXPECT_EQ (source.loadApplicationDocument(), "<application/>");
    EXPECT_EQ (source.getCurrentSkinIndex(), 0);

    auto* console = DeveloperConsole::getInstance();
    console->clear();
    EXPECT_EQ (source.loadText ("styles/missing.xml"), "");
    EXPECT_EQ (console->getText(), "Element not found: styles/missing.xml does not exist.\n");
    EXPECT_EQ (console->getLineColour (0), juce::Colour (0xffff0000));
}

TEST (SkinSourceFile, TextsDecodeLikeTheToolkitsStringFromData)
{
    testing_support::TempDirectory skin;
    write (skin.file ("manifest.xml"), "<application/>");
    // Three encodings: UTF-8 with its mark, a lone e9 that is not valid UTF-8 before "!", and
    // little-endian UTF-16 with its mark, spelling "hi".
    writeBytes (skin.file ("utf8.txt"), {0xef, 0xbb, 0xbf, 'c', 0xc3, 0xa9});
    writeBytes (skin.file ("latin.txt"), {'c', 0xe9, '!'});
    writeBytes (skin.file ("utf16.txt"), {0xff, 0xfe, 'h', 0, 'i', 0});

    SkinSourceFile source (skin.file ("manifest.xml").getFullPathName(), 0);

    for (auto name : {"utf8.txt", "latin.txt", "utf16.txt"})
    {
        SCOPED_TRACE (name);
        juce::MemoryBlock bytes;
        skin.file (name).loadFileAsData (bytes);
        EXPECT_EQ (source.readText (name),
                   juce::String::createStringFromData (bytes.getData(), (int)bytes.getSize()));
    }

    // Checked against a fixed text as well, which shows that the mark is not part of the result.
    EXPECT_EQ (source.readText ("utf8.txt"), juce::String (juce::CharPointer_UTF8 ("c\xc3\xa9")));
}

TEST (SkinSourceFile, FilesAreListedAndExportedWithoutLeavingTheirFolders)
{
    testing_support::TempDirectory skin;
    write (skin.file ("manifest.xml"), R"(<manifest hasMultipleSkins="t">
        <skin><relativeRootPath>dark</relativeRootPath></skin></manifest>)");
    write (skin.file ("dark/manifest.xml"), "<manifest><name>Dark</name></manifest>");
    write (skin.file ("dark/application.xml"), "<application/>");
    // This folder's name begins with "dark" but it is not part of that skin. Matching by bare
    // prefix would cut four characters and export it as "er/application.xml", the path checked at
    // the end.
    write (skin.file ("darker/application.xml"), "<application/>");

    SkinSourceFile source (skin.getFolder().getFullPathName(), 0);
    auto files = source.getFileList();
    // Sorted because the order in which a folder is listed is not fixed.
    files.sort (false);
    EXPECT_EQ (files.joinIntoString (" "),
               "dark/application.xml dark/manifest.xml darker/application.xml manifest.xml");
    EXPECT_EQ (source.createInputStream ("../outside.txt"), nullptr);

    testing_support::TempDirectory out;
    // The skin's folder is taken off the paths, so dark/application.xml arrives as
    // application.xml.
    ASSERT_TRUE (source.exportSkin (0, out.getFolder()));
    EXPECT_TRUE (out.file ("application.xml").existsAsFile());
    EXPECT_FALSE (out.file ("er/application.xml").exists());
}

TEST (SkinSourceFile, DrawingsCarryTheirSliceMapAndPicturesFallBack)
{
    testing_support::TempDirectory skin;
    write (skin.file ("manifest.xml"), "<application/>");
    write (skin.file ("button.svg"), R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">
        <halvorn-data slice-map="2 2 2 2"/><rect width="10" height="10" fill="#{{c}}"/></svg>)");

    // A PNG stored under an .svg name: the content decides how it is read, not the extension.
    juce::Image picture (juce::Image::ARGB, 4, 4, true);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    skin.file ("picture.svg").replaceWithData (png.getData(), png.getDataSize());

    SkinSourceFile source (skin.file ("manifest.xml").getFullPathName(), 0);
    // The part after the question mark replaces {{c}} in the text before parsing, so the fill
    // becomes #ff0000.
    auto drawing = source.loadDrawable ("button.svg?{{c}}=ff0000");
    ASSERT_NE (drawing, nullptr);
    EXPECT_EQ (drawing->getProperties()["slice-map"].toString(), "2 2 2 2");

    auto fallback = source.loadDrawable ("picture.svg");
    ASSERT_NE (fallback, nullptr) << "bytes that are no document are decoded as a picture";
    EXPECT_EQ (fallback->getDrawableBounds().getWidth(), 4.0f);
    EXPECT_EQ (source.loadDrawable ("missing.svg"), nullptr);
}

TEST (SkinSourceFile, PicturesTheGuardRefusesGiveNoDrawingAndALocatedMessageInFolderAndZipSkins)
{
    testing_support::TempDirectory skin;
    write (skin.file ("manifest.xml"), "<application/>");
    juce::ZipFile::Builder builder;
    // The 14 is the length of "<application/>" in bytes. The stream must copy them, since the
    // temporary string is gone after this statement while the builder reads the stream later.
    builder.addEntry (new juce::MemoryInputStream (juce::String ("<application/>").toRawUTF8(), 14, true), 9,
                      "manifest.xml", {});
    {
        // The inner block closes the file, so the archive is completely written before the zip
        // source opens it.
        juce::FileOutputStream out (skin.file ("skin.zip"));
        builder.writeToStream (out, nullptr);
    }

    const auto deep = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n" +
                      juce::String::repeatedString ("<g>", 200000) +
                      juce::String::repeatedString ("</g>", 200000) + "</svg>";
    write (skin.file ("deep.svg"), deep);
    write (skin.file ("entity.svg"), "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY big \"x\">]>\n"
                                     "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&big;</text></svg>");

    SkinSourceFile folder (skin.file ("manifest.xml").getFullPathName(), 0);
    // The archive holds just the manifest. The pictures lie beside it in the folder, and the zip
    // skin is expected to report them in the same way.
    maquillage::SkinSourceZip zip (skin.file ("skin.zip").getFullPathName(), -1);
    auto* console = DeveloperConsole::getInstance();
    console->setAutoShow (false);

    struct Case
    {
        const char* picture;
        const char* where; // the start of the guard's located message
    };

    const Case cases[] = {{"deep.svg", "deep.svg, line 2, in <g>: "}, {"entity.svg", "entity.svg, line 2"}};

    for (auto* source : std::initializer_list<maquillage::SkinSource*>{&folder, &zip})
        for (auto& c : cases)
        {
            SCOPED_TRACE (c.picture);
            // Emptied for each case, or the zip skin's checks could be met by messages left from
            // the folder skin.
            console->clear();
            EXPECT_EQ (source->loadDrawable (c.picture), nullptr);
            // Polled because the message may reach the console after loadDrawable() has returned.
            EXPECT_TRUE (testing_support::waitUntil ([&] { return console->getText().contains (c.where); }))
                << console->getText();
        }
}
