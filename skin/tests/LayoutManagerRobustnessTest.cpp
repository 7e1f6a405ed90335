/*
 * Feeds the layout manager skins that are cut short, altered at random or built to exhaust a
 * parser, the script engine or a picture reader, and checks that it survives them. Skins come from
 * memory, or in the last test from a folder and an archive on disk. The verdict lies in the load's
 * return code, 0 for loaded and 3 for an unreadable application document, and in the text of the
 * DeveloperConsole. That console is shared by the tests, so it is emptied before its messages are
 * compared. Script cases then load a good skin on the same manager, to show that nothing lingers.
 */
#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/SkinSettings.h"
#include "skin/tests/support/Mutations.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/BuiltInResources.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/SkinSourceZip.h"
#include "skin/tree/GuiActionManager.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using maquillage::GuiActionManager;
using maquillage::LayoutManager;

namespace
{
// The class cell inherits from base, which is declared only after it, so cutting or altering this
// text also disturbs a forward reference.
const char* const kStyle = R"(<style><head><style>
  <cell xPositionning="left" width="auto" height="100%" inherit-from="base"/>
  <base margin-left="1"/>
</style></head></style>)";

// The {{n}} placeholders match the parameter name that applicationText() writes after the question
// mark in part.xml?{{n}}=1, so loading this part also exercises the replacement of keywords.
const char* const kInclude = R"(<part><head><style><row yPositionning="top" height="20"/></style></head>
  <body><block class="row"><button class="cell" id="p{{n}}">Pad {{n}}</button></block></body></part>)";

// Takes the built-in application document and splices in a style document, an include and a switch
// case, so that one load passes through all of them. The splicing looks for the literal tags
// <head> and </body>; where a tag is not found, replace() leaves the text as it was and that piece
// is simply missing.
juce::String applicationText()
{
    int size = 0;
    auto* data = maquillage::getNamedResource ("application.xml", size);
    return juce::String::fromUTF8 (data, size)
        .replace ("<head>", "<head><style source=\"style.xml\"/>")
        .replace ("</body>",
                  "<block source=\"part.xml?{{n}}=1\"/><block switchId=\"s\" switchCaseId=\"a\"/></body>");
}

// Loads a skin made of the three texts and answers loadSkin's result code. The source lives on
// this function's stack and the manager goes on using a source after loading it, so the manager is
// cleared before the return. The console is emptied as well: a caller that wants to read the
// messages has to load its skin itself.
int load (LayoutManager& manager, const juce::String& application, const juce::String& style,
          const juce::String& include)
{
    skin_testing::MemorySkinSource source ("", {{"manifest.xml", "<application/>"},
                                                {"application.xml", application},
                                                {"style.xml", style},
                                                {"part.xml", include}});
    const auto result = manager.loadSkin (&source, -1, true, true, true, nullptr);
    manager.clear (true, true, true, true);

    // The log only grows; emptied here it stays quick to append to.
    maquillage::DeveloperConsole::getInstance()->clear();
    return result;
}

/** A layout manager that runs its skins' scripts over the program's skin settings, the console kept from
    showing itself. */
struct ScriptingLayout
{
    ScriptingLayout()
    {
        maquillage::DeveloperConsole::getInstance()->setAutoShow (false);
        skin_testing::registerTestWidgets (manager);
        // The last argument turns scripting on. Without it getGuiActionManager() would answer null
        // and actions() would have nothing to refer to.
        manager.initialise (nullptr, settings.manager.get(),
                            skin_testing::SkinSettingsProvider::kInternalSettingsId,
                            skin_testing::SkinSettingsProvider::kDataSourcesSettingsId, false, true);
    }

    GuiActionManager& actions() { return *manager.getGuiActionManager(); }

    // Declared before the manager, which holds a plain pointer to these settings: members are
    // destroyed in reverse order, so the settings outlive it.
    skin_testing::TemporarySkinSettings settings;
    LayoutManager manager;
};

/** Waits for the console to say the text (nothing when it is null). */
void expectTheConsoleToSay (const char* said)
{
    auto* console = maquillage::DeveloperConsole::getInstance();

    if (said != nullptr)
    {
        // The text is fetched again whenever the condition is tested, because a message about a
        // script may arrive after loadSkin has returned.
        EXPECT_TRUE (testing_support::waitUntil ([&] { return console->getText().contains (said); }))
            << console->getText();
    }
}

/** Loads a good skin after a hostile one: its own script answers, under the usual time limit (a hostile
    case's short limit would stop even this script on a slow machine). */
void expectAGoodSkinToLoad (LayoutManager& manager)
{
    manager.getGuiActionManager()->setSynchronousTimeout (GuiActionManager::kScriptTimeLimitMs);
    skin_testing::MemorySkinSource good (
        "", {{"manifest.xml", "<application/>"},
             {"application.xml", "<application><head><script>function answer() { return 6 * 7; "
                                 "}</script></head><body/></application>"}});
    // A failing ASSERT leaves only this helper, not the test that called it; the caller's next
    // case still runs.
    ASSERT_EQ (manager.loadSkin (&good, -1, true, true, true, nullptr), 0);
    ASSERT_TRUE (manager.getGuiActionManager()->waitUntilIdle (30000));
    // The script works out 6 * 7 itself, so "42" can only come from an engine that really ran the
    // function, not from one that echoes its input. The wait above makes sure the function is
    // defined by then.
    EXPECT_EQ (manager.executeScript ("answer()", "check", 0), "42");
    manager.clear (true, true, true, true);
}
} // namespace

TEST (LayoutManagerRobustness, TruncatedAndMutatedSkinsLoadOrAreRefused)
{
    // This manager is never initialised, so it has no script engine and the rounds below test
    // parsing and building only.
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    const juce::String texts[] = {applicationText(), kStyle, kInclude};
    // The unaltered texts must load first. The loops below accept a refusal too, so they would
    // prove little if the starting texts were refused themselves.
    ASSERT_EQ (load (manager, texts[0], texts[1], texts[2]), 0);
    int runs = 0;

    for (int which = 0; which < 3; ++which)
    {
        const auto whole = std::string (texts[which].toRawUTF8());

        // Cuts at each byte, not at each character, so a cut may fall inside a multi-byte UTF-8
        // sequence. Both ends are included: a text of 500 bytes gives 501 runs, from the empty
        // document to the whole one. Only one of the three texts is cut at a time.
        for (size_t length = 0; length <= whole.size(); length += 1)
        {
            juce::String cut[3] = {texts[0], texts[1], texts[2]};
            cut[which] = juce::String::fromUTF8 (whole.data(), (int)length);
            const auto result = load (manager, cut[0], cut[1], cut[2]);
            // Only two outcomes are allowed: 0, loaded, perhaps with parts left out, and 3, the
            // application document refused. Any other code ends the test.
            ASSERT_TRUE (result == 0 || result == 3) << result;
            ++runs;
        }
    }

    // The fixed seed gives the same mutations on every run of the same build, so a failing round
    // can be repeated.
    std::mt19937 random (20260420);

    for (int i = 0; i < 3000; ++i)
    {
        const auto result =
            load (manager, skin_testing::mutateText (texts[0], random),
                  skin_testing::mutateText (texts[1], random), skin_testing::mutateText (texts[2], random));
        ASSERT_TRUE (result == 0 || result == 3) << result;
        ++runs;
    }

    // The random rounds add exactly 3000, so a higher count shows that the truncated ones were
    // counted too.
    EXPECT_GT (runs, 3000);
    maquillage::DeveloperConsole::getInstance()->clear();
}

TEST (LayoutManagerRobustness, IncludeChainsDeeperThanTheLimitAreRefused)
{
    // Builds a chain in which each part includes the next: d0.xml holds n0 and points to d1.xml,
    // and so on up to d19.xml, which points to a d20.xml that has no entry. The nesting limit has
    // to stop the chain long before that end.
    std::map<juce::String, juce::String> files{
        {"manifest.xml", "<application/>"},
        {"application.xml", "<application><body><block source=\"d0.xml\"/></body></application>"}};

    for (int i = 0; i < 20; ++i)
        files["d" + juce::String (i) + ".xml"] = "<part><body><block id=\"n" + juce::String (i) +
                                                 "\" source=\"d" + juce::String (i + 1) +
                                                 ".xml\"/></body></part>";

    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    skin_testing::MemorySkinSource source ("", files);
    auto* console = maquillage::DeveloperConsole::getInstance();
    console->clear();
    // Going too deep costs only the includes: the skin as a whole still loads with 0, and the
    // console names the path that was followed.
    ASSERT_EQ (manager.loadSkin (&source, -1, true, true, true, nullptr), 0);
    EXPECT_TRUE (console->getText().startsWith ("Includes nested too deep: d0.xml > d1.xml"))
        << console->getText();
    EXPECT_TRUE (manager.getComponents ("n5").isEmpty())
        << "every element is an include and stands for its body";
}

TEST (LayoutManagerRobustness, HostileDocumentsAreRefusedWithALocatedMessageWhereverTheyAreRead)
{
    // Each of these ends the process when JUCE's parser is given it.
    const juce::String deep = juce::String::repeatedString ("<n>", 200000);
    const juce::String hostile[] = {"<!DOCTYPE r [<!ENTITY a \"&xa;\">]><r>&a;</r>",
                                    "<application a=\"1\" a=\"2\">" + deep, "<application>\x01" + deep};
    auto* console = maquillage::DeveloperConsole::getInstance();
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);

    for (auto& text : hostile)
    {
        // Only the start of the text goes into the trace: 200000 times "<n>" makes 600000
        // characters.
        SCOPED_TRACE (text.substring (0, 40));
        juce::String error;
        EXPECT_EQ (maquillage::SkinDocumentParser::parse (text, error), nullptr);
        EXPECT_TRUE (error.startsWith ("line 1")) << error;

        console->clear();
        skin_testing::MemorySkinSource manifest ("", {{"manifest.xml", text}});
        // An unreadable manifest yields a source without skins and a message, not a failure of the
        // source itself.
        EXPECT_EQ (manifest.getNumSkins(), 0);
        EXPECT_TRUE (console->getText().startsWith ("manifest.xml, line 1")) << console->getText();

        console->clear();
        // A refused style document does not refuse the skin. As load() empties the console before
        // it returns, the same text is loaded once more below without the helper, so that the
        // message can be read.
        EXPECT_EQ (load (manager, applicationText(), text, kInclude), 0);
        skin_testing::MemorySkinSource styled ("", {{"manifest.xml", "<application/>"},
                                                    {"application.xml", applicationText()},
                                                    {"style.xml", text}});
        ASSERT_EQ (manager.loadSkin (&styled, -1, true, true, true, nullptr), 0);
        // Looks for the message anywhere in the text, since part.xml is absent from this source
        // and other lines may stand around it.
        EXPECT_TRUE (console->getText().contains ("style.xml, line 1")) << console->getText();

        skin_testing::MemorySkinSource application (
            "", {{"manifest.xml", "<application/>"}, {"application.xml", text}});
        // Here the refused text is the application document itself, which leaves nothing to build,
        // so the load answers 3.
        EXPECT_EQ (manager.loadSkin (&application, -1, true, true, true, nullptr), 3);

        skin_testing::MemorySkinSource boxed (
            "", {{"manifest.xml", "<application/>"},
                 {"application.xml", "<application><body><block id=\"box\"/></body></application>"}});
        ASSERT_EQ (manager.loadSkin (&boxed, -1, true, true, true, nullptr), 0);
        ASSERT_EQ (manager.getComponents ("box").size(), 1);
        // The count is taken before the append, so the comparison shows that a refused fragment
        // adds no child, not even a partly built one.
        const auto children = manager.getComponents ("box")[0]->getNumChildComponents();
        manager.appendChild ("box", text);
        EXPECT_EQ (manager.getComponents ("box")[0]->getNumChildComponents(), children);
        // The sources above are locals of this round, so the manager lets go of the skin before
        // they are destroyed.
        manager.clear (true, true, true, true);
        console->clear();
    }
}

TEST (LayoutManagerRobustness, RunawayAndAllocatingScriptsAndHugeColoursAreSurvivedAndTheNextSkinLoads)
{
    // One skin: head is placed inside its <head> and js becomes the content of hostile.js, which
    // is in the source even when head does not refer to it.
    struct Case
    {
        const char* name;
        juce::String head, js;
        const char* said; // what the console says of it; null: nothing
        int limitMs;      // the scripts' time limit
    };

    const juce::String script ("<script source=\"hostile.js\"/>");
    // The runaway script gets 200 ms, which the console reports as "0.2 s". The allocating one
    // keeps the usual time limit, so that memory runs out first: each round adds an array of
    // 100000 numbers. The colour opens 20000 calls of darker( and closes none, about 140000
    // characters, to test how deep the colour reader will go.
    const Case cases[] = {
        {"runaway script", script, "for (;;) {}",
         "a script ran longer than 0.2 s and was stopped (hostile.js)", 200},
        {"allocating script", script, "var a = []; for (;;) a.push (new Array (1e5).fill (1.5));",
         "a script used too much memory and was stopped (hostile.js)", GuiActionManager::kScriptTimeLimitMs},
        {"huge colour",
         "<style><c background-color=\"" + juce::String::repeatedString ("darker(", 20000) +
             "red\"/></style>",
         "", nullptr, GuiActionManager::kScriptTimeLimitMs},
    };

    auto* console = maquillage::DeveloperConsole::getInstance();
    ScriptingLayout layout;
    auto& manager = layout.manager;
    auto& actions = layout.actions();

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        console->clear();
        actions.setSynchronousTimeout (c.limitMs);
        skin_testing::MemorySkinSource hostile (
            "", {{"manifest.xml", "<application/>"},
                 {"application.xml",
                  "<application><head>" + c.head + "</head><body><block class=\"c\"/></body></application>"},
                 {"hostile.js", c.js}});
        // A script that is stopped does not spoil the load; the result is 0 and the trouble shows
        // only in the console.
        EXPECT_EQ (manager.loadSkin (&hostile, -1, true, true, true, nullptr), 0);
        ASSERT_TRUE (actions.waitUntilIdle (30000));
        expectTheConsoleToSay (c.said);
        expectAGoodSkinToLoad (manager);
    }
}

namespace
{
/** The bytes of a literal without its terminating zero: binary test files hold zeros of their own. */
template <size_t size> std::string bytesOf (const char (&text)[size])
{
    // The array's size counts the terminating zero, so "ab" has size 3 and gives 2 bytes. Building
    // from a plain pointer would stop at the first zero inside the data, for example in the JPEG
    // below.
    return std::string (text, size - 1);
}

/** A PNG file's signature and header chunk for a picture of the size, with empty picture data. */
std::string pngHeaderOnly (uint32_t width, uint32_t height)
{
    // The CRC-32 that PNG asks for, worked out bit by bit: it starts from all ones and is inverted
    // at the end. The subtraction makes a mask from the lowest bit, 0xffffffff when it is 1 and 0
    // when it is 0, so the polynomial is applied only when a one is shifted out.
    auto crc = [] (const std::string& bytes)
    {
        uint32_t c = 0xffffffffu;

        for (auto byte : bytes)
        {
            // The cast matters where char is signed: a byte such as 0x89 would otherwise be
            // widened with ones and upset the upper bits.
            c ^= (uint8_t)byte;

            for (int bit = 0; bit < 8; ++bit)
                c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
        }

        return c ^ 0xffffffffu;
    };
    // PNG stores its numbers with the highest byte first: 900000 is 0x000dbba0 and becomes 00 0d
    // bb a0.
    auto big = [] (uint32_t value) {
        return std::string{(char)(value >> 24), (char)(value >> 16), (char)(value >> 8), (char)value};
    };
    // Four bytes of width, four of height and five more make the 13 bytes announced as the chunk's
    // length. The explicit 5 keeps the zeros, and the type "IHDR" is part of this string because
    // the checksum covers type and data but not the length.
    const auto header = "IHDR" + big (width) + big (height) + std::string ("\x08\x06\x00\x00\x00", 5);
    // The checksums are right, so a reader cannot dismiss the file as damaged and has to judge the
    // size. At four bytes a pixel, 900000 x 900000 would need 3.24 million million bytes.
    return std::string ("\x89PNG\r\n\x1a\n", 8) + big (13) + header + big (crc (header)) + big (0) + "IDAT" +
           big (crc ("IDAT")) + big (0) + "IEND" + big (crc ("IEND"));
}

/** Writes the skin's files into a folder, or into an archive with its pictures beside it (an archived skin's
    drawings are read from its folder), and answers the source over them. */
std::unique_ptr<maquillage::SkinSource> writeSkin (const testing_support::TempDirectory& dir,
                                                   const std::map<juce::String, std::string>& files,
                                                   bool zipped)
{
    // Filled only for an archive; for a folder it stays empty and is dropped.
    juce::ZipFile::Builder builder;

    for (auto& [name, bytes] : files)
    {
        // For an archive the originals go into content/, while their entries keep the bare name.
        // The XML and script files are therefore not beside skin.zip, and a skin that loads must
        // have read them from the archive.
        const auto file = dir.file ((zipped ? "content/" : "") + name);
        file.getParentDirectory().createDirectory();
        file.replaceWithData (bytes.data(), bytes.size());

        if (zipped)
        {
            builder.addFile (file, 9, name);

            if (!name.endsWith (".xml") && !name.endsWith (".js"))
                file.copyFileTo (dir.file (name));
        }
    }

    if (!zipped)
        return std::make_unique<maquillage::SkinSourceFile> (dir.file ("manifest.xml").getFullPathName(), -1);

    {
        // The inner block closes the stream, so the archive is completely on disk before a source
        // opens it.
        juce::FileOutputStream out (dir.file ("skin.zip"));
        builder.writeToStream (out, nullptr);
    }
    return std::make_unique<maquillage::SkinSourceZip> (dir.file ("skin.zip").getFullPathName(), -1);
}
} // namespace

TEST (LayoutManagerRobustness,
      HostileSkinsInAFolderOrAnArchiveLoadTheRestSayWhatWasRefusedAndTheNextSkinLoads)
{
    // One skin for both forms of storage. files holds raw bytes in std::string because pictures
    // contain zeros; the manifest and the application document are added for each run.
    struct Case
    {
        const char* name;
        juce::String head, body;
        std::map<juce::String, std::string> files;
        const char* said; // what the console says of it, with where; null: it is taken in bounds, silently
        int limitMs;      // the scripts' time limit
    };

    const juce::String script ("<script source=\"hostile.js\"/>");
    const auto deepSvg = "<svg xmlns=\"http://www.w3.org/2000/svg\">\n" +
                         std::string (juce::String::repeatedString ("<g>", 200000).toRawUTF8());
    const std::string entitySvg = "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [<!ENTITY big \"x\">]>\n"
                                  "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>&big;</text></svg>";
    const auto deepXml = std::string (juce::String::repeatedString ("<n>", 200000).toRawUTF8());
    const std::string entityXml = "<!DOCTYPE r [<!ENTITY a \"&xa;\">]><r>&a;</r>";
    // Sets a picture as background of the class c, which one block in every skin of this test
    // carries.
    auto pictured = [] (const char* file)
    { return "<style><c background-image=\"" + juce::String (file) + "\"/></style>"; };
    const juce::String styled ("<style source=\"style.xml\"/>");
    const int defaultLimit = GuiActionManager::kScriptTimeLimitMs;

    // The sizes in the messages come from the picture headers: 0xfff0 is 65520 in the JPEG and
    // 0xffff is 65535 in the GIF. The GIF's literal is split before the D, since a hexadecimal
    // escape would otherwise take that letter in as a digit. Where the expected text ends in the
    // middle of a sentence, only that beginning is compared. A null text, as for the huge marquee
    // or the slice map, leaves the console unchecked and relies on the steps after the load.
    const Case cases[] = {
        {"runaway script",
         script,
         "",
         {{"hostile.js", "for (;;) {}"}},
         "a script ran longer than 0.2 s and was stopped (hostile.js)",
         200},
        {"saved states written by a script",
         "<script>setProgramSettingValue ('Maquillage DataSources Settings', "
         "'&lt;a&gt;'.repeat (100000))</script>",
         "",
         {},
         "A script may not change the setting Maquillage DataSources Settings",
         defaultLimit},
        {"allocating script",
         script,
         "",
         {{"hostile.js", "var a = []; for (;;) a.push (new Array (1e5).fill (1.5));"}},
         "a script used too much memory and was stopped (hostile.js)",
         defaultLimit},
        {"huge colour",
         "<style><c background-color=\"" + juce::String::repeatedString ("darker(", 20000) +
             "red\"/></style>",
         "",
         {},
         nullptr,
         defaultLimit},
        {"deep svg",
         pictured ("deep.svg"),
         "",
         {{"deep.svg", deepSvg}},
         "deep.svg, line 2, in <g>: ",
         defaultLimit},
        {"entity svg",
         pictured ("entity.svg"),
         "",
         {{"entity.svg", entitySvg}},
         "entity.svg, line 2",
         defaultLimit},
        {"deep style", styled, "", {{"style.xml", deepXml}}, "style.xml, line 1", defaultLimit},
        {"entity style", styled, "", {{"style.xml", entityXml}}, "style.xml, line 1", defaultLimit},
        {"deep include",
         "",
         "<block source=\"part.xml\"/>",
         {{"part.xml", deepXml}},
         "part.xml, line 1",
         defaultLimit},
        {"damaged png",
         pictured ("junk.png"),
         "",
         {{"junk.png", "\x89PNG\r\n\x1a\n junk"}},
         "Picture not read: junk.png (the picture is damaged",
         defaultLimit},
        {"png of a vast size",
         pictured ("vast.png"),
         "",
         {{"vast.png", pngHeaderOnly (900000, 900000)}},
         "Picture not read: vast.png (a picture of 900000 x 900000 is larger",
         defaultLimit},
        {"damaged jpeg",
         pictured ("junk.jpg"),
         "",
         {{"junk.jpg", bytesOf ("\xff\xd8\xff\xe0 junk")}},
         "Picture not read: junk.jpg",
         defaultLimit},
        {"jpeg of a vast size",
         pictured ("vast.jpg"),
         "",
         {{"vast.jpg", bytesOf ("\xff\xd8\xff\xc0\x00\x11\x08\xff\xf0\xff\xf0\x03\x01\x22\x00\x02\x11"
                                "\x01\x03\x11\x01\xff\xd9")}},
         "Picture not read: vast.jpg (a picture of 65520 x 65520 is larger",
         defaultLimit},
        {"gif of a vast size",
         pictured ("vast.gif"),
         "",
         {{"vast.gif",
           bytesOf ("GIF89a\xff\xff\xff\xff\x00\x00\x00,\x00\x00\x00\x00\xff\xff\xff\xff\x00\x02\x02"
                    "D\x01\x00;")}},
         "Picture not read: vast.gif (a picture of 65535 x 65535 is larger",
         defaultLimit},
        {"huge marquee",
         "<style><c text-elipsis=\"2\" font-size=\"12\"/></style>",
         "<button class=\"c\">" + juce::String::repeatedString ("wide ", 200000) + "</button>",
         {},
         nullptr,
         defaultLimit},
        {"slice map beyond the picture",
         "<style><c background-image=\"small.svg\" background-image-map=\"2147483647 -2147483648 "
         "2147483647 -2147483648\"/></style>",
         "",
         {{"small.svg",
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect width=\"4\" "
           "height=\"4\"/></svg>"}},
         nullptr,
         defaultLimit},
    };

    auto* console = maquillage::DeveloperConsole::getInstance();
    ScriptingLayout layout;
    auto& manager = layout.manager;
    auto& actions = layout.actions();

    for (auto& c : cases)
        for (const bool zipped : {false, true})
        {
            SCOPED_TRACE (juce::String (c.name) + (zipped ? " (archive)" : " (folder)"));
            console->clear();
            actions.setSynchronousTimeout (c.limitMs);
            // A copy, because the case is constant and each form of storage adds its own manifest
            // and application document.
            auto files = c.files;
            files["manifest.xml"] = "<application/>";
            // answer() stands after the hostile head and the block "rest" after the hostile body,
            // so finding both later shows that reading went on past the trouble.
            files["application.xml"] =
                ("<application><head>" + c.head +
                 "<script>function answer() { return 6 * 7; }</script></head><body><block class=\"c\"/>" +
                 c.body + "<block id=\"rest\"/></body></application>")
                    .toStdString();
            // A new folder for each run, declared before the source so that it is removed only
            // after the source is gone.
            const testing_support::TempDirectory dir;
            const auto hostile = writeSkin (dir, files, zipped);
            ASSERT_EQ (manager.loadSkin (hostile.get(), -1, true, true, true, nullptr), 0);
            ASSERT_TRUE (actions.waitUntilIdle (30000));
            expectTheConsoleToSay (c.said);

            ASSERT_EQ (manager.getComponents ("rest").size(), 1) << "the rest of the skin is built";
            auto* body = manager.getComponents ("rest")[0]->getParentComponent();
            ASSERT_NE (body, nullptr);
            // No window gives the body a size here, and a snapshot of an empty area would paint
            // nothing, so the marquee and the slice map would go untested.
            body->setSize (200, 100);
            body->createComponentSnapshot (body->getLocalBounds()); // its pictures and texts are drawn
            EXPECT_EQ (manager.executeScript ("answer()", "check", 0), "42") << "its own script runs";
            manager.clear (true, true, true, true);
            expectAGoodSkinToLoad (manager);
        }
}
