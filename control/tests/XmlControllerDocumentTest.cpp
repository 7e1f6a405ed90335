/*
 * Runs controller documents through loading, editing and saving, mostly with real files in a
 * temporary folder. Each test builds its XML from a shared text template, changes one part of it,
 * and checks the parsed state, the error message or the file written back. The icon tests follow
 * pictures from encoded text to the 64 x 64 image that the controller info returns. Delayed saving
 * depends on the message loop, so those tests handle messages for measured times between an edit
 * and the check of the file.
 */
#include "control/XmlControllerDocument.h"
#include "control/tests/support/ControllerDocumentText.h"

#include "foundation/tests/support/TestSupport.h"
#include "foundation/tests/support/ToolAnswers.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

using control::ControllerInfo;
using control::XmlControllerDocument;
using controller_testing::documentText;
using testing_support::xmllintAccepts;

// Gives a test its own temporary directory; writing the same name again replaces the earlier
// content, which lets loops reuse one file name.
struct Folder
{
    testing_support::TempDirectory temp;

    juce::File write (const juce::String& name, const juce::String& text) const
    {
        const auto file = temp.file (name);
        file.replaceWithText (text);
        return file;
    }
};

juce::Image filledImage (int w, int h, juce::Colour colour)
{
    // The ARGB format gives the source an alpha channel, and the fill colours used here are
    // opaque. A transparent pixel in a converted icon therefore comes from the conversion, not
    // from the source.
    juce::Image image (juce::Image::ARGB, w, h, true);
    image.clear (image.getBounds(), colour);
    return image;
}

// JUCE's memory block text is not standard Base64: it starts with the byte count and a dot, and
// uses its own alphabet. Icon data has to be produced with this encoder to be readable by the
// document.
juce::String pngData (const juce::Image& image)
{
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (image, png);
    return png.getMemoryBlock().toBase64Encoding();
}

TEST (XmlControllerDocument, AcceptsVersionsOfMajorOneOrMinorZero)
{
    // A version passes if its major is 1 or its minor is 0, so 1.7 and 2.0 pass while 2.1 meets
    // neither condition. Leaving out both attributes is accepted too.
    const std::pair<const char*, bool> cases[] = {{"major=\"1\" minor=\"7\"", true},
                                                  {"major=\"2\" minor=\"0\"", true},
                                                  {"", true},
                                                  {"major=\"2\" minor=\"1\"", false}};
    Folder folder;

    for (const auto& [version, accepted] : cases)
    {
        SCOPED_TRACE (version);
        XmlControllerDocument document (control::midiController);
        const auto result =
            document.loadDocument (folder.write ("v.mappings", documentText ("midi", "1", version)));
        EXPECT_EQ (result.wasOk(), accepted);

        if (!accepted)
        {
            EXPECT_EQ (result.getErrorMessage(), "Loading Failed");
        }
    }
}

TEST (XmlControllerDocument, ReadsIdsAsUnsignedDecimalsAndWritesThemBack)
{
    // The first case is the largest 32-bit value. Leading space is skipped and reading stops at
    // the first character that is not a digit, so " 42abc" gives 42. A minus sign and 4294967296,
    // one past the largest id, both give 0.
    const std::pair<const char*, uint32_t> cases[] = {
        {"4294967295", 4294967295u}, {" 42abc", 42}, {"-5", 0}, {"", 0}, {"4294967296", 0}};
    Folder folder;

    for (const auto& [text, id] : cases)
    {
        SCOPED_TRACE (text);
        const auto file = folder.write ("id.mappings", documentText ("midi", text));
        XmlControllerDocument document (file, control::midiController, false);
        EXPECT_EQ (document.getId(), id);
        // Saving writes the number that was read, not the original text, so " 42abc" goes back to
        // the file as 42.
        ASSERT_TRUE (document.saveDocument (file).wasOk());
        EXPECT_TRUE (file.loadFileAsString().contains ("ID=\"" + juce::String (id) + "\""));
    }

    // No attribute at all reads as 0 too.
    XmlControllerDocument missing (control::midiController);
    // The template's default id is 42, which is why this exact attribute text is the one removed.
    // Parsing still succeeds, so a missing id is no error.
    EXPECT_TRUE (missing.parseText (documentText().replace ("ID=\"42\"", "")));
    EXPECT_EQ (missing.getId(), 0u);
}

TEST (XmlControllerDocument, AnUnknownKindIsKeptUnknown)
{
    Folder folder;
    // The kind is compared with its case: "MIDI" does not match the midi kind, so a document made
    // for midi refuses the file, while one made for the unknown kind loads it.
    const auto file = folder.write ("k.mappings", documentText ("MIDI"));

    XmlControllerDocument midi (control::midiController);
    EXPECT_EQ (midi.loadDocument (file).getErrorMessage(), "Loading Failed");

    XmlControllerDocument unknown (control::unknownController);
    ASSERT_TRUE (unknown.loadDocument (file).wasOk());
    EXPECT_EQ (unknown.getKind(), control::unknownController);
    const auto saved = folder.temp.file ("saved.mappings");
    ASSERT_TRUE (unknown.saveDocument (saved).wasOk());
    // An unknown kind is saved by leaving the attribute out, so the unrecognised "MIDI" is not
    // carried over to the new file.
    EXPECT_FALSE (saved.loadFileAsString().contains ("kind="));
    EXPECT_TRUE (xmllintAccepts (saved));
}

TEST (XmlControllerDocument, BothMappingElementsAreRequired)
{
    Folder folder;
    XmlControllerDocument midi (control::midiController);
    // The mappings here hold an input element and no output element, and that alone makes the load
    // fail.
    EXPECT_FALSE (
        midi.loadDocument (folder.write ("a.mappings", documentText ("midi", "1", "major=\"1\" minor=\"0\"",
                                                                     "<input-mappings/>")))
            .wasOk());

    const auto file = folder.write ("b.mappings", documentText ("keyboard", "1"));
    XmlControllerDocument keyboard (control::keyboardController);
    ASSERT_TRUE (keyboard.loadDocument (file).wasOk());
    ASSERT_NE (keyboard.getOutputMappings(), nullptr);
    // Saving a keyboard document must write the output element even when it is empty, since a file
    // without it would be refused at the next load.
    ASSERT_TRUE (keyboard.saveDocument (file).wasOk());
    const auto written = juce::parseXML (file);
    ASSERT_NE (written, nullptr);
    EXPECT_NE (written->getChildByName ("controller")
                   ->getChildByName ("mappings")
                   ->getChildByName ("output-mappings"),
               nullptr);
}

TEST (XmlControllerDocument, KeepsWhatItDoesNotKnowExceptInsideIconAndMappings)
{
    Folder folder;
    // Puts something unknown at every level: a stray element in the mappings, notes in the
    // controller, extra in main, a Colour property and a Size on the icon. All but the stray
    // element and the Size must survive a save.
    auto text =
        documentText ("midi", "7", "major=\"1\" minor=\"0\"", "<input-mappings/><output-mappings/><stray/>",
                      "<notes text=\"kept\"/>", "<extra/>", "Model=\"Deck\" Colour=\"red\"");
    text = text.replace ("<icon/>", "<icon Size=\"9\"/>");
    const auto file = folder.temp.file ("u.mappings");
    {
        // The inner scope closes the stream, so the whole file is on disk before the document
        // opens it. The three bytes written first are the UTF-8 byte order mark, which loading has
        // to accept.
        juce::FileOutputStream stream (file);
        stream.write ("\xef\xbb\xbf", 3);
        stream.writeText (text, false, false, nullptr);
    }

    XmlControllerDocument document (file, control::midiController, false);
    ASSERT_EQ (document.getId(), 7u);
    EXPECT_EQ (document.getInfo().getPropertyValue (ControllerInfo::model), "Deck");
    ASSERT_TRUE (document.saveDocument (file).wasOk());
    EXPECT_TRUE (xmllintAccepts (file));

    const auto written = file.loadFileAsString();
    EXPECT_TRUE (written.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));

    // HiRes does not occur in the text that was loaded; saving adds it with an empty value.
    for (const auto* kept : {"Colour=\"red\"", "<notes text=\"kept\"/>", "<extra/>", "HiRes=\"\""})
        EXPECT_TRUE (written.contains (kept)) << kept;

    for (const auto* gone : {"Size=\"9\"", "<stray"})
        EXPECT_FALSE (written.contains (gone)) << gone;
}

// Smaller sides are padded and larger ones cropped or scaled, always around the centre. A 30-pixel
// side leaves (64 - 30) / 2 = 17 clear pixels in front, so 17 is the first filled coordinate and
// 16 the last clear one. The 100 x 20 picture fills the width, and its rows start at (64 - 20) / 2
// = 22.
TEST (XmlControllerDocument, IconsAreMadeSixtyFourSquare)
{
    struct Case
    {
        const char* name;
        int w, h;
        // A transparent point of -1, -1 means that the icon is expected to be filled completely,
        // and the loop then skips that check.
        juce::Point<int> opaque, transparent;
    };

    const Case cases[] = {
        {"30 x 30 centred", 30, 30, {17, 17}, {16, 16}},
        {"128 x 64 middle columns", 128, 64, {0, 0}, {-1, -1}},
        {"200 x 100 centred square scaled", 200, 100, {32, 32}, {-1, -1}},
        {"exact", 64, 64, {0, 63}, {-1, -1}},
        {"wide and short", 100, 20, {0, 22}, {0, 21}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ControllerInfo info;
        info.setIcon (filledImage (c.w, c.h, juce::Colours::red));
        const auto icon = info.getIcon();
        ASSERT_EQ (icon.getWidth(), 64);
        ASSERT_EQ (icon.getHeight(), 64);
        EXPECT_EQ (icon.getPixelAt (c.opaque.x, c.opaque.y).getAlpha(), 255);

        if (c.transparent.x >= 0)
        {
            EXPECT_EQ (icon.getPixelAt (c.transparent.x, c.transparent.y).getAlpha(), 0);
        }
    }

    // The middle columns of a wide icon: a marker column at 32 lands at 0.
    auto wide = filledImage (128, 64, juce::Colours::red);
    // Cropping 128 columns to 64 drops (128 - 64) / 2 = 32 on the left, so source column 32
    // becomes icon column 0. A picture squeezed to fit would not keep this one-pixel column there.
    wide.clear ({32, 0, 1, 64}, juce::Colours::blue);
    ControllerInfo info;
    info.setIcon (wide);
    EXPECT_EQ (info.getIcon().getPixelAt (0, 10), juce::Colours::blue);

    // Setting a null image still leaves the info with a valid icon.
    info.setIcon ({});
    EXPECT_TRUE (info.getIcon().isValid());
}

TEST (XmlControllerDocument, IconDataIsTheMemoryBlockTextAndBadDataLeavesTheIcon)
{
    // 12384 bytes are 99072 bits, and at 6 bits per character that makes 16512 characters with no
    // remainder. The other 6 characters are the prefix "12384.".
    juce::MemoryBlock block (12384, true);
    const auto text = block.toBase64Encoding();
    EXPECT_TRUE (text.startsWith ("12384."));
    EXPECT_EQ (text.length(), 6 + 16512);

    const auto red = pngData (filledImage (64, 64, juce::Colours::red));
    // These texts break the format in different ways, such as a count that is zero, negative or
    // not a number, or one larger than its characters can fill: 100 bytes need 134 characters, not
    // 2.
    const char* refused[] = {"0.", "-1.AAAA", "4000000000.AAAA", "100.AB", "12.not a picture at all",
                             "",   "x.AAAA"};

    for (const auto* data : refused)
    {
        SCOPED_TRACE (data);
        XmlControllerDocument document (control::midiController);
        // The document first gets a red icon, so that there is something to lose. The second parse
        // must still succeed: bad icon data does not fail the document, it just leaves the
        // previous icon in place.
        ASSERT_TRUE (document.parseText (documentText().replace ("<icon/>", "<icon Data=\"" + red + "\"/>")));
        ASSERT_TRUE (document.getInfo().getIcon().isValid());
        ASSERT_TRUE (document.parseText (
            documentText().replace ("<icon/>", "<icon Data=\"" + juce::String (data) + "\"/>")));
        EXPECT_EQ (document.getInfo().getIcon().getPixelAt (5, 5), juce::Colours::red);
    }

    juce::MemoryBlock out;
    // Four characters hold 3 bytes, far fewer than the count of four billion claims. Decoding has
    // to refuse this and leave the output block empty.
    EXPECT_FALSE (XmlControllerDocument::decodeIconData ("4000000000.AAAA", out));
    EXPECT_TRUE (out.isEmpty());

    Folder folder;
    const auto file = folder.temp.file ("noicon.mappings");
    XmlControllerDocument document (control::keyboardController);
    // A document that was never given an icon still writes the icon element, but without a Data
    // attribute.
    ASSERT_TRUE (document.saveDocument (file).wasOk());
    const auto written = juce::parseXML (file);
    const auto* icon = written->getChildByName ("controller")->getChildByName ("icon");
    ASSERT_NE (icon, nullptr);
    EXPECT_FALSE (icon->hasAttribute ("Data"));
}

TEST (XmlControllerDocument, IconsMayComeAsJpegOrPng)
{
    const auto picture = filledImage (40, 40, juce::Colours::blue);
    juce::MemoryOutputStream jpeg;
    juce::JPEGImageFormat().writeImageToStream (picture, jpeg);

    for (const auto& data : {jpeg.getMemoryBlock().toBase64Encoding(), pngData (picture)})
    {
        XmlControllerDocument document (control::midiController);
        ASSERT_TRUE (
            document.parseText (documentText().replace ("<icon/>", "<icon Data=\"" + data + "\"/>")));
        const auto icon = document.getInfo().getIcon();
        ASSERT_EQ (icon.getWidth(), 64);
        // A 40-pixel picture sits 12 pixels in from each edge, so the corner is clear even for the
        // JPEG, a format that has no alpha itself. Blue is compared with a lower bound because
        // JPEG compression may shift colours slightly.
        EXPECT_EQ (icon.getPixelAt (0, 0).getAlpha(), 0);
        EXPECT_GT (icon.getPixelAt (32, 32).getBlue(), 200);
    }
}

TEST (XmlControllerDocument, ReportsItsFailuresInItsOwnWords)
{
    Folder folder;
    XmlControllerDocument document (control::midiController);
    EXPECT_EQ (document.loadDocument (folder.temp.file ("missing.mappings")).getErrorMessage(),
               "File does not exist.");

    // A plain file stands where the parent folder would have to be, so the target cannot be
    // created inside it.
    const auto blocker = folder.write ("blocker", "a file");
    EXPECT_EQ (document.saveDocument (blocker.getChildFile ("inside.mappings")).getErrorMessage(),
               "File could not be created");

    const auto directory = folder.temp.file ("folder.mappings");
    // The target path is itself a folder, and the file inside keeps it from being empty, so it
    // cannot simply be replaced by the saved document. This gives a different message from a file
    // that cannot be created.
    ASSERT_TRUE (directory.getChildFile ("occupied").create().wasOk());
    EXPECT_EQ (document.saveDocument (directory).getErrorMessage(), "Saving Failed");

    // Too deep or too large: refused before JUCE's parser sees it.
    juce::String deep;

    // The 65 elements open inside main, controller, mappings and input-mappings, which puts the
    // innermost at depth 69.
    for (int i = 0; i < 65; ++i)
        deep << "<n>";

    EXPECT_EQ (document
                   .loadDocument (folder.write (
                       "deep.mappings",
                       documentText ("midi", "1", "",
                                     "<input-mappings>" + deep + "</input-mappings><output-mappings/>")))
                   .getErrorMessage(),
               "Loading Failed");
    // Spaces after the root element are legal XML, so the 17 MiB of padding leave size as the
    // ground for refusing this file.
    const auto big = folder.temp.file ("big.mappings");
    {
        juce::FileOutputStream stream (big);
        stream.writeText (documentText(), false, false, nullptr);
        juce::MemoryBlock padding (1024 * 1024, true);
        padding.fillWith (' ');

        for (int i = 0; i < 17; ++i)
            stream.write (padding.getData(), padding.getSize());
    }
    EXPECT_EQ (document.loadDocument (big).getErrorMessage(), "Loading Failed");
    // The same document object loads a good file after all these failures, so a failed load does
    // not leave it unusable.
    EXPECT_TRUE (document
                     .loadDocument (folder.write (
                         "ok.mappings",
                         documentText ("midi", "1", "",
                                       "<input-mappings><a><b/></a></input-mappings><output-mappings/>")))
                     .wasOk());
}

TEST (XmlControllerDocument, EditsAreWrittenOnceASecondAfterTheLast)
{
    using namespace std::chrono;
    Folder folder;
    const auto file = folder.write ("c.mappings", documentText ("midi", "3"));
    XmlControllerDocument document (file, control::midiController, false);
    const auto before = file.loadFileAsString();

    juce::XmlElement first ("input-mappings");
    first.createNewChildElement ("first");
    juce::XmlElement second ("input-mappings");
    second.createNewChildElement ("second");

    // Each edit restarts a one-second delay. With edits at about 0 and 300 ms, the check at about
    // 900 ms lies after neither deadline: the first was moved, and the second falls at about 1300
    // ms.
    document.setInputMappings (first, true);
    testing_support::drainMessages (milliseconds (300));
    document.setInputMappings (second, true);
    const auto secondAt = steady_clock::now();

    // 900 ms after the first edit nothing is written: the second one restarted the delay.
    testing_support::drainMessages (milliseconds (600));
    EXPECT_EQ (file.loadFileAsString(), before);

    ASSERT_TRUE (testing_support::waitUntil ([&] { return file.loadFileAsString().contains ("<second/>"); }));
    // The lower bound stays below the full second because the clock was read just after the edit,
    // when the delay had already begun.
    EXPECT_GE (steady_clock::now() - secondAt, milliseconds (800));
    // The second edit replaces the first as a whole, so the first never reaches the file.
    EXPECT_FALSE (file.loadFileAsString().contains ("<first/>"));
    EXPECT_TRUE (xmllintAccepts (file));

    // Destroyed 200 ms after an edit, it writes the edit first.
    {
        // The file holds the second edit at this point, and 200 ms is too short for the delay to
        // end. The first element can therefore appear only through the destructor, which is why
        // the file is read after this scope.
        XmlControllerDocument again (file, control::midiController, false);
        again.setInputMappings (first, true);
        testing_support::drainMessages (milliseconds (200));
    }
    EXPECT_TRUE (file.loadFileAsString().contains ("<first/>"));
}

TEST (XmlControllerDocument, ABuiltInDocumentNeverWrites)
{
    const auto text = documentText ("midi", "11");
    // Built from text in memory with its length in bytes, not characters, and without the
    // terminating null. The last argument marks the document as built in.
    XmlControllerDocument document (text.toRawUTF8(), int (text.getNumBytesAsUTF8()), true);
    EXPECT_EQ (document.getKind(), control::midiController);
    EXPECT_EQ (document.getId(), 11u);
    EXPECT_EQ (document.getDocumentTitle(), "Deck(Maker)");

    // Edits to the mappings and to the info must both leave the document unchanged in the sense of
    // saving, so no delayed write is started.
    juce::XmlElement edit ("input-mappings");
    document.setInputMappings (edit, true);
    document.setInfo (ControllerInfo());
    EXPECT_FALSE (document.hasChangedSinceSaved());
}

} // namespace
