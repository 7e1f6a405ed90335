/*
 * Checks the console singleton's log: the colour each line keeps, the trimming of old lines, and
 * how lines posted from other threads reach it. A line logged on the message thread is written at
 * once, while one from a worker waits for a turn of the message loop, so those tests poll with
 * waitUntil. The console is shared by the whole process, so a test clears or deletes it before
 * logging; line indices and text comparisons depend on that empty start.
 */
#include "skin/layout/DeveloperConsole.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

using maquillage::DeveloperConsole;

TEST (DeveloperConsole, EachLevelHasItsColourAndOthersTheRunningOne)
{
    auto* console = DeveloperConsole::getInstance();
    ASSERT_NE (console, nullptr);
    EXPECT_EQ (DeveloperConsole::getInstance(), console);
    console->clear();

    // The order is that of levels below: first the colours of levels 0 to 4, then two entries for
    // 5 and -1, which lie outside that range and take the running colour.
    const juce::uint32 expected[] = {0xffffffff,
                                     0xff90ee90,
                                     0xffadd8e6,
                                     0xffffa500,
                                     0xffff0000,
                                     DeveloperConsole::kRunningColour,
                                     DeveloperConsole::kRunningColour};
    const int levels[] = {0, 1, 2, 3, 4, 5, -1};

    for (auto level : levels)
        console->log ("level " + juce::String (level), level);

    for (int i = 0; i < 7; ++i)
    {
        SCOPED_TRACE (levels[i]);
        EXPECT_EQ (console->getLineColour (i), juce::Colour (expected[i]));
    }

    EXPECT_EQ (console->getRunningColour(), juce::Colour (DeveloperConsole::kRunningColour));
    EXPECT_TRUE (console->getText().startsWith ("level 0\nlevel 1\n"));
}

TEST (DeveloperConsole, TheLogKeepsItsLastLinesWithTheirColours)
{
    auto* console = DeveloperConsole::getInstance();
    console->clear();
    // This is 50 lines more than the limit plus an eighth of it, the most the log is expected to
    // hold, so it must be trimmed on the way.
    const auto total = DeveloperConsole::kMaxLines + DeveloperConsole::kMaxLines / 8 + 50;

    for (int i = 0; i < total; ++i)
        console->log ("line " + juce::String (i), i % 2 == 0 ? 1 : 3);

    const auto kept = juce::StringArray::fromLines (console->getText().trimEnd());
    EXPECT_LE (kept.size(), DeveloperConsole::kMaxLines + DeveloperConsole::kMaxLines / 8);
    EXPECT_GE (kept.size(), DeveloperConsole::kMaxLines);
    EXPECT_EQ (kept[kept.size() - 1], "line " + juce::String (total - 1));

    // The oldest line kept still has its own colour, and so has every other.
    const auto oldest = kept[0].fromFirstOccurrenceOf ("line ", false, false).getIntValue();
    EXPECT_EQ (oldest, total - kept.size());
    // Even numbers were logged at level 1 and odd ones at level 3, so the expected colours follow
    // from the oldest line's parity.
    EXPECT_EQ (console->getLineColour (0), *DeveloperConsole::colourOfLevel (oldest % 2 == 0 ? 1 : 3));
    EXPECT_EQ (console->getLineColour (1), *DeveloperConsole::colourOfLevel (oldest % 2 == 0 ? 3 : 1));
    console->clear();
}

TEST (DeveloperConsole, AWorkersLineShowsAfterATurnOfTheMessageLoop)
{
    auto* console = DeveloperConsole::getInstance();
    console->clear();

    std::thread worker ([console] { console->log ("from a worker", 3); });
    worker.join();
    EXPECT_EQ (console->getText(), "") << "nothing is written from the worker itself";

    console->log ("direct", 0);
    ASSERT_TRUE (
        testing_support::waitUntil ([console] { return console->getText().contains ("from a worker"); }));
    EXPECT_EQ (console->getText(), "direct\nfrom a worker\n");
    EXPECT_EQ (console->getLineColour (1), juce::Colour (0xffffa500));
}

TEST (DeveloperConsole, AWorkerNeverBuildsTheConsole)
{
    DeveloperConsole::deleteInstance();

    // A non-null start value, so that the null checked below must come from getInstance() in the
    // worker.
    DeveloperConsole* seen = reinterpret_cast<DeveloperConsole*> (1);
    std::thread worker (
        [&seen]
        {
            seen = DeveloperConsole::getInstance();
            DeveloperConsole::logLine ("first line, from a worker", 4);
        });
    worker.join();
    EXPECT_EQ (seen, nullptr);

    ASSERT_TRUE (testing_support::waitUntil (
        []
        {
            auto* console = DeveloperConsole::getInstance();
            return console->getText().contains ("first line, from a worker");
        }));
    EXPECT_EQ (DeveloperConsole::getInstance()->getLineColour (0), juce::Colour (0xffff0000));
}

TEST (DeveloperConsole, LinesFromFourThreadsAllArriveWholeInPostingOrderPerThread)
{
    auto* console = DeveloperConsole::getInstance();
    console->setAutoShow (false);
    console->clear();
    constexpr int kLinesEach = 200;
    // Five characters a thousand times make a 5000-character tail, which would show a line being
    // cut or mixed with another.
    const auto longTail = juce::String::repeatedString (" word", 1000);
    std::vector<std::thread> workers;

    for (int t = 0; t < 4; ++t)
        workers.emplace_back (
            [t, &longTail]
            {
                for (int i = 0; i < kLinesEach; ++i)
                    DeveloperConsole::logLine (
                        "t" + juce::String (t) + " " + juce::String (i) + (i == 7 ? longTail : ""), 1);
            });

    for (auto& worker : workers)
        worker.join();

    ASSERT_TRUE (testing_support::waitUntil (
        [console]
        { return juce::StringArray::fromLines (console->getText().trimEnd()).size() == 4 * kLinesEach; }));

    juce::StringArray lines = juce::StringArray::fromLines (console->getText().trimEnd());
    int next[4] = {0, 0, 0, 0};

    for (auto& line : lines)
    {
        // The digit after the t is the thread, and the digits after the first space are the line:
        // "t2 7 word word" gives 2 and "7", as the scan stops at the next space.
        const auto thread = line.substring (1, 2).getIntValue();
        const auto number =
            line.fromFirstOccurrenceOf (" ", false, false).initialSectionContainingOnly ("0123456789");
        ASSERT_TRUE (juce::isPositiveAndBelow (thread, 4)) << line;
        // Threads may interleave, but each has its own counter, so its lines must come in order
        // without gaps or repeats.
        EXPECT_EQ (number.getIntValue(), next[thread]++) << line.substring (0, 20);

        if (number == "7")
        {
            EXPECT_EQ (line.length(), juce::String ("t0 7").length() + 5000);
        }
    }
}
