#include "program/CommandLineParser.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace command_line_parser_test
{

// The program's own declaration: terminal help and usage flags and any number of arguments.
static program::CommandLineParser makeProgramParser()
{
    program::CommandLineParser parser;
    parser.addTerminalFlag ("help", "help", 'h');
    parser.addTerminalFlag ("usage", "usage", 'u');
    parser.addArgumentList ("arguments", 0, 0);
    return parser;
}

static bool isSet (const lube::Properties& options, const char* name)
{
    lube::Value value;
    return options.getProperty (name, value) && value.getBool();
}

static juce::StringArray textsOf (const lube::Values& values)
{
    juce::StringArray texts;
    for (int i = 0; i < values.size(); ++i)
        texts.add (values.get (i).getString());
    return texts;
}

TEST (CommandLineParser, TheProgramDeclarationRecognisesFlagsOnlyAtTheFront)
{
    struct Case
    {
        const char* name;
        juce::StringArray arguments;
        bool help;
        bool usage;
        juce::StringArray positional;
    };

    const Case cases[] = {
        {"no arguments", {"exe"}, false, false, {}},
        {"short help", {"exe", "-h"}, true, false, {}},
        {"long help", {"exe", "--help"}, true, false, {}},
        {"short usage", {"exe", "-u"}, false, true, {}},
        {"long usage", {"exe", "--usage"}, false, true, {}},
        {"help then a file: the file is never looked at", {"exe", "--help", "f"}, true, false, {}},
        {"a file then help", {"exe", "f", "--help"}, false, false, {"f", "--help"}},
        {"the separator then a flag", {"exe", "--", "-h"}, false, false, {"-h"}},
        {"an undeclared option", {"exe", "-x"}, false, false, {"-x"}},
        {"a capital letter", {"exe", "-H"}, false, false, {"-H"}},
        {"two letters", {"exe", "-hu"}, false, false, {"-hu"}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        lube::Properties options;
        lube::Values values;

        EXPECT_TRUE (makeProgramParser().parse (c.arguments, options, values));
        EXPECT_EQ (isSet (options, "help"), c.help);
        EXPECT_EQ (isSet (options, "usage"), c.usage);
        EXPECT_EQ (textsOf (values), c.positional);
    }
}

TEST (CommandLineParser, TheProgramUsageEndsWithTheArgumentListAndABlank)
{
    juce::String usage;
    makeProgramParser().appendUsage (usage);
    EXPECT_EQ (usage, "[ -h | help ] [ -u | usage ] [ -- ] [ ... ]  ");
}

TEST (CommandLineParser, UsageFragmentsOfEveryElement)
{
    program::CommandLineParser parser;
    parser.addFlag ("verbose", "verbose", 'v');
    parser.addArgument ("session");
    parser.addOptionalArgument ("pack");
    parser.addArgumentList ("names", 2, 3);
    parser.addInputList ("in", 1, 0);
    parser.addInputList ("out", 0, 2);

    juce::String usage;
    parser.appendUsage (usage);
    EXPECT_EQ (usage, "[ -v | verbose ] [ -- ] <session> [ pack ]  < names > < names > [ names ]  "
                      "[file.in ... ] <file.out> ");
}

TEST (CommandLineParser, NonTerminalFlagsAreRecognisedInAnyOrder)
{
    program::CommandLineParser parser;
    parser.addFlag ("alpha", "alpha", 'a');
    parser.addFlag ("beta", "beta", 'b');
    parser.addArgumentList ("rest", 0, 0);

    lube::Properties options;
    lube::Values values;
    ASSERT_TRUE (parser.parse ({"exe", "-b", "--alpha", "x", "-a"}, options, values));
    EXPECT_TRUE (isSet (options, "alpha"));
    EXPECT_TRUE (isSet (options, "beta"));
    EXPECT_EQ (textsOf (values), juce::StringArray ({"x", "-a"}));
}

TEST (CommandLineParser, WithoutOptionsTheSeparatorIsAnOrdinaryArgument)
{
    program::CommandLineParser parser;
    parser.addArgumentList ("rest", 0, 0);

    lube::Properties options;
    lube::Values values;
    ASSERT_TRUE (parser.parse ({"exe", "--", "a"}, options, values));
    EXPECT_EQ (textsOf (values), juce::StringArray ({"--", "a"}));
}

TEST (CommandLineParser, TooFewArgumentsMakeABadCommandLine)
{
    struct Case
    {
        const char* name;
        int minimum;
        juce::StringArray arguments;
        bool good;
    };

    const Case cases[] = {
        {"a list of two given one", 2, {"exe", "a"}, false},
        {"a list of two given two", 2, {"exe", "a", "b"}, true},
        {"a single argument given none", -1, {"exe"}, false},
        {"a single argument given one", -1, {"exe", "a"}, true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        program::CommandLineParser parser;
        if (c.minimum < 0)
            parser.addArgument ("one");
        else
            parser.addArgumentList ("list", c.minimum, 0);

        lube::Properties options;
        lube::Values values;
        EXPECT_EQ (parser.parse (c.arguments, options, values), c.good);
    }
}

TEST (CommandLineParser, ListsStopAtTheirMaximumAndLeftoversAreIgnored)
{
    program::CommandLineParser parser;
    parser.addOptionalArgument ("first");
    parser.addArgumentList ("pair", 0, 2);

    lube::Properties options;
    lube::Values values;
    ASSERT_TRUE (parser.parse ({"exe", "a", "b", "c", "d"}, options, values));
    EXPECT_EQ (textsOf (values), juce::StringArray ({"a", "b", "c"}));
}

TEST (CommandLineParser, InputListsOpenEveryFileAndSkipALoneDash)
{
    testing_support::TempDirectory folder;
    folder.file ("one.txt").replaceWithText ("first");
    folder.file ("two.txt").replaceWithText ("second");

    program::CommandLineParser parser;
    parser.addInputList ("in", 3, 3);

    lube::Properties options;
    lube::Values values;
    ASSERT_TRUE (parser.parse (
        {"exe", folder.file ("one.txt").getFullPathName(), "-", folder.file ("two.txt").getFullPathName()},
        options, values));
    ASSERT_EQ (values.size(), 2);
    EXPECT_EQ (values.get (0).getInputStream()->readEntireStreamAsString(), "first");

    // Copies share the stream.
    lube::Value copy (values.get (1));
    EXPECT_EQ (copy.getInputStream(), values.get (1).getInputStream());
    EXPECT_EQ (copy.getInputStream()->readEntireStreamAsString(), "second");
}

TEST (CommandLineParser, InputListsFailOnMissingFilesAndTooFewItems)
{
    testing_support::TempDirectory folder;
    folder.file ("one.txt").replaceWithText ("first");
    const auto existing = folder.file ("one.txt").getFullPathName();

    struct Case
    {
        const char* name;
        int minimum;
        juce::StringArray arguments;
        bool good;
        int streams;
    };

    const Case cases[] = {
        {"a missing file", 0, {"exe", folder.file ("none.txt").getFullPathName()}, false, 0},
        {"a folder", 0, {"exe", folder.getFolder().getFullPathName()}, false, 0},
        {"nothing where nothing is needed", 0, {"exe"}, true, 0},
        {"nothing where one is needed", 1, {"exe"}, false, 0},
        {"two of three needed, one missing", 1, {"exe", existing, existing, "none.txt"}, false, 2},
        {"two needed, one given", 2, {"exe", existing}, false, 0},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        program::CommandLineParser parser;
        parser.addInputList ("in", c.minimum, 0);

        lube::Properties options;
        lube::Values values;
        EXPECT_EQ (parser.parse (c.arguments, options, values), c.good);
        // Streams opened before the failure stay in the values and are released with them.
        EXPECT_EQ (values.size(), c.streams);
    }
}

TEST (CommandLineParser, RelativeInputFilesAreFoundFromTheWorkingDirectory)
{
    testing_support::TempDirectory folder;
    folder.file ("rel.txt").replaceWithText ("here");
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.getFolder().setAsCurrentWorkingDirectory();

    program::CommandLineParser parser;
    parser.addInputList ("in", 1, 1);
    lube::Properties options;
    lube::Values values;
    const bool good = parser.parse ({"exe", "rel.txt"}, options, values);
    previous.setAsCurrentWorkingDirectory();

    ASSERT_TRUE (good);
    ASSERT_EQ (values.size(), 1);
    EXPECT_EQ (values.get (0).getInputStream()->readEntireStreamAsString(), "here");
}

TEST (CommandLineParser, ACopyParsesLikeTheOriginal)
{
    const auto original = makeProgramParser();
    const program::CommandLineParser copy (original);

    juce::String a, b;
    original.appendUsage (a);
    copy.appendUsage (b);
    EXPECT_EQ (a, b);

    lube::Properties options;
    lube::Values values;
    EXPECT_TRUE (copy.parse ({"exe", "-u"}, options, values));
    EXPECT_TRUE (isSet (options, "usage"));
}

} // namespace command_line_parser_test

namespace command_line_parser_test
{
// Elements that note their destruction, by name, in a shared journal.
struct DestructionJournal
{
    juce::StringArray destroyed;
};

class JournalledOption final : public program::CommandLineParser::OptionParser
{
public:
    JournalledOption (const char* optionName, DestructionJournal& j) : name (optionName), journal (j) {}
    ~JournalledOption() override { journal.destroyed.add (name); }
    void appendUsage (juce::String& text) const override { text << "[" << name << "]"; }
    bool parse (const juce::StringArray&, int&, bool&, lube::Properties&) const override { return true; }
    [[nodiscard]] JournalledOption* clone() const override
    {
        return new JournalledOption ((name + "'").toRawUTF8(), journal);
    }

private:
    juce::String name;
    DestructionJournal& journal;
};

class JournalledArgument final : public program::CommandLineParser::ArgumentParser
{
public:
    JournalledArgument (const char* argumentName, DestructionJournal& j) : name (argumentName), journal (j) {}
    ~JournalledArgument() override { journal.destroyed.add (name); }
    void appendUsage (juce::String& text) const override { text << "<" << name << ">"; }
    int minimumCount() const override { return 0; }
    bool parse (const juce::StringArray&, int&, lube::Values&) const override { return true; }
    [[nodiscard]] JournalledArgument* clone() const override
    {
        return new JournalledArgument ((name + "'").toRawUTF8(), journal);
    }

private:
    juce::String name;
    DestructionJournal& journal;
};

TEST (CommandLineParser, DestructionDeletesTheArgumentsThenTheOptionsEachFromTheLast)
{
    DestructionJournal journal;
    {
        program::CommandLineParser parser;
        parser.addOption (new JournalledOption ("A", journal));
        parser.addOption (new JournalledOption ("B", journal));
        parser.addArgumentElement (new JournalledArgument ("C", journal));
        parser.addArgumentElement (new JournalledArgument ("D", journal));
        EXPECT_TRUE (journal.destroyed.isEmpty());
    }
    EXPECT_EQ (journal.destroyed, juce::StringArray ({"D", "C", "B", "A"}));

    journal.destroyed.clear();
    {
        program::CommandLineParser nothingDeclared;
    }
    EXPECT_TRUE (journal.destroyed.isEmpty());
}

TEST (CommandLineParser, EntriesWithoutAnElementAreSkipped)
{
    DestructionJournal journal;
    {
        program::CommandLineParser parser;
        parser.addOption (nullptr);
        parser.addTerminalFlag ("help", "help", 'h');
        parser.addArgumentElement (nullptr);
        parser.addArgumentElement (new JournalledArgument ("C", journal));

        juce::String usage;
        parser.appendUsage (usage);
        EXPECT_EQ (usage, "[ -h | help ] [ -- ] <C> ");

        lube::Properties options;
        lube::Values values;
        EXPECT_TRUE (parser.parse ({"app", "-h"}, options, values));
        EXPECT_TRUE (isSet (options, "help"));

        const program::CommandLineParser copy (parser);
        juce::String copiedUsage;
        copy.appendUsage (copiedUsage);
        EXPECT_EQ (copiedUsage, "[ -h | help ] [ -- ] <C'> ");
    }
    EXPECT_EQ (journal.destroyed, juce::StringArray ({"C'", "C"}));
}

TEST (CommandLineParser, CopyingAnEntryClonesItsElementAndHandingItOnLeavesNone)
{
    DestructionJournal journal;
    {
        program::CommandLineParser::OptionEntry original (new JournalledOption ("A", journal));
        const program::CommandLineParser::OptionEntry copy (original);
        ASSERT_NE (copy.get(), nullptr);
        EXPECT_NE (copy.get(), original.get());

        program::CommandLineParser::OptionEntry handedOn (std::move (original));
        EXPECT_EQ (original.get(), nullptr);
        EXPECT_NE (handedOn.get(), nullptr);
    }
    EXPECT_EQ (journal.destroyed.size(), 2);
    EXPECT_TRUE (journal.destroyed.contains ("A") && journal.destroyed.contains ("A'"));
}

} // namespace command_line_parser_test
