#include "foundation/lube/FileLineWriter.h"
#include "foundation/lube/OStreamLineWriter.h"
#include "foundation/lube/OutputStreamLineWriter.h"
#include "foundation/lube/PrettyLinePrinter.h"
#include "foundation/lube/StringArrayLineWriter.h"
#include "foundation/lube/TemporaryFileLineWriter.h"
#include "foundation/lube/TextEditorLineWriter.h"
#include "foundation/lube/TextListWriting.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

TEST (OutputStreamLineWriter, EndsEachLineWithALineFeed)
{
    juce::MemoryOutputStream stream;
    lube::OutputStreamLineWriter writer (stream);
    writer.writeLine ("a");
    writer.writeLine ("b");
    EXPECT_EQ (stream.getDataSize(), 4u);
    EXPECT_EQ (stream.toString(), "a\nb\n");
}

TEST (StringArrayLineWriter, AppendsEachLineAsAnElementWithoutLineEnd)
{
    juce::StringArray lines{"old"};
    lube::StringArrayLineWriter writer (lines);
    writer.writeLine ("a");
    writer.writeLine ("b");
    EXPECT_EQ (lines, (juce::StringArray{"old", "a", "b"}));
}

TEST (OStreamLineWriter, WritesUtf8BytesAndALineFeed)
{
    std::ostringstream stream;
    lube::OStreamLineWriter writer (stream);
    writer.writeLine (juce::String::fromUTF8 ("caf\xc3\xa9"));
    EXPECT_EQ (stream.str(), "caf\xc3\xa9\n");
}

TEST (TextEditorLineWriter, AppendsAtTheEndWhereverTheCaretIs)
{
    juce::TextEditor editor;
    editor.setMultiLine (true);
    editor.setText ("first\nsecond\n");
    editor.setCaretPosition (3);

    lube::TextEditorLineWriter writer (editor);
    writer.writeLine ("third");
    EXPECT_EQ (editor.getText(), "first\nsecond\nthird\n");
}

TEST (PrettyLinePrinter, IndentsByUnitsTimesLevelInsideNestedScopes)
{
    juce::StringArray lines;
    lube::StringArrayLineWriter target (lines);
    lube::PrettyLinePrinter printer (target, " ", 1, 0);

    printer.writeLine ("top");
    {
        lube::PrettyLinePrinter::Indentation outer (printer);
        lube::PrettyLinePrinter::Indentation inner (printer);
        printer.printLine ("deep");
    }
    printer.writeLine ("top again");
    printer.unindent();
    printer.writeLine ("below zero");

    lube::PrettyLinePrinter hyphens (target, "-", 4, 2);
    hyphens.writeLine ("x");

    EXPECT_EQ (lines, (juce::StringArray{"top", "  deep", "top again", "below zero", "--------x"}));
}

TEST (TextListWriting, JoinsItemsOnOneLineOrWritesOneLineEach)
{
    juce::StringArray lines;
    lube::StringArrayLineWriter writer (lines);
    const juce::StringArray two{"a", "b"}, one{"x"}, none;

    lube::writeJoined (writer, &two, ",", "[", "]", "", "");
    lube::writeJoined (writer, &none, ",", "[", "]", "", "");
    lube::writeJoined (writer, &two, "; ", "", ".", "<", ">");
    lube::writeTabSeparated (writer, &one, "start:");
    lube::writeTabSeparated (writer, &two, "");
    lube::writeCommaSeparated (writer, &two, "=");
    lube::writeEachLine (writer, &two);
    lube::writeEachLine (writer, &none);

    EXPECT_EQ (lines, (juce::StringArray{"[a,b]", "[]", "<a>; <b>.", "start:x", "a\tb", "=a,b", "a", "b"}));
}

TEST (FileLineWriter, AppendsToAnExistingFileAndHoldsEveryLineOnceDestroyed)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("log.txt");
    ASSERT_TRUE (file.replaceWithText ("old\n", false, false, "\n"));
    {
        lube::FileLineWriter writer (file);
        EXPECT_EQ (writer.getFile(), file);
        writer.writeLine ("a");
        writer.writeLine ("b");
    }
    EXPECT_EQ (file.loadFileAsString(), "old\na\nb\n");

    {
        lube::FileLineWriter created (folder.file ("new.txt"));
        created.writeLine ("c");
    }
    EXPECT_EQ (folder.file ("new.txt").loadFileAsString(), "c\n");
}

TEST (FileLineWriter, DropsLinesSilentlyWhenTheFileCannotBeOpened)
{
    testing_support::TempDirectory folder;
    const auto file = folder.file ("missing/folder/log.txt");
    {
        lube::FileLineWriter writer (file);
        writer.writeLine ("lost");
    }
    EXPECT_FALSE (file.exists());
}

TEST (TemporaryFileLineWriter, ItsFileHoldsTheLinesAndGoesWithTheWriter)
{
    juce::File file;
    {
        lube::TemporaryFileLineWriter writer;
        file = writer.getFile();
        EXPECT_EQ (file.getFileExtension(), ".tmp");
        EXPECT_TRUE (file.getParentDirectory() == juce::File::getSpecialLocation (juce::File::tempDirectory));
        writer.writeLine ("a");
        EXPECT_TRUE (file.existsAsFile());
    }
    EXPECT_FALSE (file.exists());
}
