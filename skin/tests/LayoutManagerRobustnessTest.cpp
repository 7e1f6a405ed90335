#include "skin/tests/support/MemorySkinSource.h"
#include "skin/tests/support/Mutations.h"
#include "skin/tests/support/SkinWidgets.h"

#include "skin/layout/BuiltInResources.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/tree/GuiActionManager.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <random>

using maquillage::GuiActionManager;
using maquillage::LayoutManager;

namespace
{
const char* const kStyle = R"(<style><head><style>
  <cell xPositionning="left" width="auto" height="100%" inherit-from="base"/>
  <base margin-left="1"/>
</style></head></style>)";

const char* const kInclude = R"(<part><head><style><row yPositionning="top" height="20"/></style></head>
  <body><block class="row"><button class="cell" id="p{{n}}">Pad {{n}}</button></block></body></part>)";

juce::String applicationText()
{
    int size = 0;
    auto* data = maquillage::getNamedResource ("application.xml", size);
    return juce::String::fromUTF8 (data, size)
        .replace ("<head>", "<head><style source=\"style.xml\"/>")
        .replace ("</body>",
                  "<block source=\"part.xml?{{n}}=1\"/><block switchId=\"s\" switchCaseId=\"a\"/></body>");
}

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
} // namespace

TEST (LayoutManagerRobustness, TruncatedAndMutatedSkinsLoadOrAreRefused)
{
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    const juce::String texts[] = {applicationText(), kStyle, kInclude};
    ASSERT_EQ (load (manager, texts[0], texts[1], texts[2]), 0);
    int runs = 0;

    for (int which = 0; which < 3; ++which)
    {
        const auto whole = std::string (texts[which].toRawUTF8());

        for (size_t length = 0; length <= whole.size(); length += 1)
        {
            juce::String cut[3] = {texts[0], texts[1], texts[2]};
            cut[which] = juce::String::fromUTF8 (whole.data(), (int)length);
            const auto result = load (manager, cut[0], cut[1], cut[2]);
            ASSERT_TRUE (result == 0 || result == 3) << result;
            ++runs;
        }
    }

    std::mt19937 random (20260420);

    for (int i = 0; i < 3000; ++i)
    {
        const auto result =
            load (manager, skin_testing::mutateText (texts[0], random),
                  skin_testing::mutateText (texts[1], random), skin_testing::mutateText (texts[2], random));
        ASSERT_TRUE (result == 0 || result == 3) << result;
        ++runs;
    }

    EXPECT_GT (runs, 3000);
    maquillage::DeveloperConsole::getInstance()->clear();
}

TEST (LayoutManagerRobustness, IncludeChainsDeeperThanTheLimitAreRefused)
{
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
        SCOPED_TRACE (text.substring (0, 40));
        juce::String error;
        EXPECT_EQ (maquillage::SkinDocumentParser::parse (text, error), nullptr);
        EXPECT_TRUE (error.startsWith ("line 1")) << error;

        console->clear();
        skin_testing::MemorySkinSource manifest ("", {{"manifest.xml", text}});
        EXPECT_EQ (manifest.getNumSkins(), 0);
        EXPECT_TRUE (console->getText().startsWith ("manifest.xml, line 1")) << console->getText();

        console->clear();
        EXPECT_EQ (load (manager, applicationText(), text, kInclude), 0);
        skin_testing::MemorySkinSource styled ("", {{"manifest.xml", "<application/>"},
                                                    {"application.xml", applicationText()},
                                                    {"style.xml", text}});
        ASSERT_EQ (manager.loadSkin (&styled, -1, true, true, true, nullptr), 0);
        EXPECT_TRUE (console->getText().contains ("style.xml, line 1")) << console->getText();

        skin_testing::MemorySkinSource application (
            "", {{"manifest.xml", "<application/>"}, {"application.xml", text}});
        EXPECT_EQ (manager.loadSkin (&application, -1, true, true, true, nullptr), 3);

        skin_testing::MemorySkinSource boxed (
            "", {{"manifest.xml", "<application/>"},
                 {"application.xml", "<application><body><block id=\"box\"/></body></application>"}});
        ASSERT_EQ (manager.loadSkin (&boxed, -1, true, true, true, nullptr), 0);
        ASSERT_EQ (manager.getComponents ("box").size(), 1);
        const auto children = manager.getComponents ("box")[0]->getNumChildComponents();
        manager.appendChild ("box", text);
        EXPECT_EQ (manager.getComponents ("box")[0]->getNumChildComponents(), children);
        manager.clear (true, true, true, true);
        console->clear();
    }
}

TEST (LayoutManagerRobustness, RunawayAndAllocatingScriptsAndHugeColoursAreSurvivedAndTheNextSkinLoads)
{
    struct Case
    {
        const char* name;
        juce::String head, js;
        const char* said; // what the console says of it; null: nothing
        int limitMs;      // the scripts' time limit
    };

    const juce::String script ("<script source=\"hostile.js\"/>");
    const Case cases[] = {
        {"runaway script", script, "for (;;) {}",
         "a script ran longer than 0.2 s and was stopped (hostile.js)", 200},
        {"allocating script", script, "var a = []; for (;;) a.push (new Array (1e5).fill (1.5));",
         "a script used too much memory and was stopped (hostile.js)", GuiActionManager::kScriptTimeLimitMs},
        {"huge colour",
         "<style><c background-color=\"" + juce::String::repeatedString ("darker(", 20000) +
             "red\"/></style>",
         "", nullptr},
    };

    auto* console = maquillage::DeveloperConsole::getInstance();
    console->setAutoShow (false);
    LayoutManager manager;
    skin_testing::registerTestWidgets (manager);
    manager.initialise (nullptr, nullptr, -1, -1, false, true);
    auto& actions = *manager.getGuiActionManager();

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
        EXPECT_EQ (manager.loadSkin (&hostile, -1, true, true, true, nullptr), 0);
        ASSERT_TRUE (actions.waitUntilIdle (30000));

        if (c.said != nullptr)
        {
            EXPECT_TRUE (testing_support::waitUntil ([&] { return console->getText().contains (c.said); }))
                << console->getText();
        }

        skin_testing::MemorySkinSource good (
            "", {{"manifest.xml", "<application/>"},
                 {"application.xml", "<application><head><script>function answer() { return 6 * 7; "
                                     "}</script></head><body/></application>"}});
        ASSERT_EQ (manager.loadSkin (&good, -1, true, true, true, nullptr), 0);
        ASSERT_TRUE (actions.waitUntilIdle (30000));
        EXPECT_EQ (manager.executeScript ("answer()", "check", 0), "42");
        manager.clear (true, true, true, true);
    }
}
