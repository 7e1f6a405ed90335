/*
 * Checks what string-like, file and input-stream values store, how they compare, and how they are
 * written as text and parsed back. Parsing follows the type the value already has, so the tests
 * give a value its type before they parse into it, and a failed parse must leave the old content
 * in place. Stream values share one stream between copies, which the tests follow through a flag
 * set by the stream's destructor.
 */
#include "foundation/lube/StringType.h"

#include "foundation/lube/AtomicStringType.h"
#include "foundation/lube/CaseInsensitiveStringType.h"
#include "foundation/lube/FileType.h"
#include "foundation/lube/InputStreamType.h"
#include "foundation/lube/LimitedInsensitiveStringType.h"
#include "foundation/lube/LimitedTextType.h"
#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/TextType.h"
#include "foundation/lube/Value.h"
#include "foundation/lube/ValueScanner.h"

#include "foundation/tests/support/ValueTextParsing.h"

#include <gtest/gtest.h>

namespace string_type_test
{

TEST (StringType, KeepsOneLineExceptInTheTextTypes)
{
    lube::Value value;
    value.setString ("a\nb\rc");
    EXPECT_EQ (value.getString(), "a b c");
    EXPECT_EQ (value.prettyPrint(), "a b c");
    // The constructor flattens line breaks just as setString does.
    EXPECT_EQ (lube::Value ("x\ny").getString(), "x y");

    value.setText ("a\nb");
    EXPECT_EQ (value.getString(), "a\nb");

    value.setCaseInsensitiveString ("a\nb");
    EXPECT_EQ (value.getString(), "a b");

    value.setFile (juce::File ("/tmp"));
    // Reading a value as another kind does not convert it: a file gives an empty string, a string
    // that looks like a path gives an empty file, and text gives no stream.
    EXPECT_EQ (value.getString(), "");
    EXPECT_EQ (lube::Value ("/tmp").getFile(), juce::File());
    EXPECT_EQ (lube::Value ("text").getInputStream(), nullptr);
}

TEST (StringType, LimitedTypesKeepTheFirst256Characters)
{
    // With the line break put in front there are 1 + 299 + 1 = 301 characters. The cut keeps the
    // first 256, that is the leading break and 255 times "x".
    const auto longText = juce::String::repeatedString ("x", 299) + "\n";

    lube::Value limitedText;
    limitedText.setLimitedText ("\n" + longText);
    EXPECT_EQ (limitedText.getString().length(), 256);
    EXPECT_TRUE (limitedText.getString().startsWith ("\nx"));

    lube::Value limitedString;
    limitedString.setLimitedInsensitiveString ("\n" + longText);
    EXPECT_EQ (limitedString.getString().length(), 256);
    // Here the leading break turns into a space and stays, because the first store converts the
    // value and does not trim.
    EXPECT_TRUE (limitedString.getString().startsWith (" x"));
}

TEST (StringType, ComparesByCaseOrIgnoringItPerType)
{
    // The setter parameter is generic so that a pointer to whichever setter is under test can be
    // passed.
    auto make = [] (auto setter, const char* text)
    {
        lube::Value v;
        (v.*setter) (text);
        return v;
    };

    EXPECT_NE (lube::Value ("abc"), lube::Value ("ABC"));
    // Capitals have the lower code points and therefore sort first.
    EXPECT_LT (lube::Value ("ABC"), lube::Value ("abc"));
    EXPECT_EQ (make (&lube::Value::setCaseInsensitiveString, "abc"),
               make (&lube::Value::setCaseInsensitiveString, "ABC"));
    EXPECT_EQ (make (&lube::Value::setLimitedInsensitiveString, "abc"),
               make (&lube::Value::setLimitedInsensitiveString, "ABC"));
    EXPECT_NE (make (&lube::Value::setText, "abc"), make (&lube::Value::setText, "ABC"));

    // Look-alike types stay types of their own.
    EXPECT_NE (&lube::AtomicStringType::getInstance(), &lube::CaseInsensitiveStringType::getInstance());
    EXPECT_TRUE (lube::LimitedInsensitiveStringType::getInstance().isClassifiable ({}));
    EXPECT_FALSE (lube::StringType::getInstance().isClassifiable ({}));
}

TEST (StringType, ParsesIdentifiersAndQuotedStringsWithEscapes)
{
    lube::Value value ("");
    EXPECT_TRUE (selkirt_testing::parseValueText (value, "word"));
    EXPECT_EQ (value.getString(), "word");

    EXPECT_TRUE (selkirt_testing::parseValueText (value, R"("say \"hi\" \\ now")"));
    EXPECT_EQ (value.getString(), R"(say "hi" \ now)");

    int32_t next = 0;
    // An integer token is not accepted as a string. The call reports which token it met and the
    // earlier text survives.
    EXPECT_FALSE (selkirt_testing::parseValueText (value, "12", &next));
    EXPECT_EQ (next, lube::ValueScanner::Integer);
    EXPECT_EQ (value.getString(), R"(say "hi" \ now)");

    // The text form is neither quoted nor escaped.
    EXPECT_EQ (value.toString(), R"(say "hi" \ now)");
}

TEST (FileType, PrintsTheFullPathAndReadsItBack)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("a b.txt");
    lube::Value value;
    value.setFile (file);
    EXPECT_EQ (value.toString(), file.getFullPathName());

    lube::Value readBack;
    // Storing an empty file gives the value the file type, so the parse below reads a path. The
    // space in "a b.txt" must not end that path early.
    readBack.setFile ({});
    EXPECT_TRUE (selkirt_testing::parseValueText (readBack, file.getFullPathName()));
    EXPECT_EQ (readBack.getFile(), file);

    int32_t next = 0;
    // A quoted path and an empty text are both refused, and the file stored before remains.
    EXPECT_FALSE (selkirt_testing::parseValueText (readBack, "\"/tmp/x\"", &next));
    EXPECT_EQ (next, lube::ValueScanner::QuotedString);
    EXPECT_FALSE (selkirt_testing::parseValueText (readBack, ""));
    EXPECT_EQ (readBack.getFile(), file);

    EXPECT_TRUE (selkirt_testing::parseValueText (readBack, "folder/name"));
    // For a relative text only the part before the slash is taken, and it is resolved against the
    // current working directory: "folder/name" gives "folder".
    EXPECT_EQ (readBack.getFile(), juce::File::getCurrentWorkingDirectory().getChildFile ("folder"));
}

// A stream that reports its destruction.
struct WatchedStream : juce::MemoryInputStream
{
    explicit WatchedStream (bool& deletedFlag)
        : juce::MemoryInputStream ("abc", 3, true), deleted (deletedFlag)
    {
    }
    // The flag is written through a reference, so it must outlive the stream; the tests declare it
    // before the values that hold the stream.
    ~WatchedStream() override { deleted = true; }
    bool& deleted;
};

TEST (InputStreamType, CopiesShareTheStreamUntilTheLastIsGone)
{
    bool deleted = false;
    auto first = std::make_unique<lube::Value>();
    // The value takes over the raw pointer, and the stream is deleted with the last value that
    // shares it.
    first->setInputStream (new WatchedStream (deleted));

    auto copy = std::make_unique<lube::Value> (*first);
    EXPECT_EQ (copy->getInputStream(), first->getInputStream());

    // Destroying the original first shows that the copy alone keeps the stream alive and readable.
    first.reset();
    EXPECT_FALSE (deleted);
    EXPECT_EQ (copy->getInputStream()->readByte(), 'a');

    copy.reset();
    EXPECT_TRUE (deleted);
}

TEST (InputStreamType, ReplacingTheStreamReleasesTheOldOneAndTellsOnlyTheData)
{
    struct Recorder : lube::ValueListener
    {
        void valueTypeChanged (const lube::Value*) override { ++types; }
        void valueDataChanged (const lube::Value*) override { ++datas; }
        int types = 0, datas = 0;
    } recorder;

    bool firstDeleted = false, secondDeleted = false;
    lube::Value value;
    value.addValueListener (&recorder);
    value.setInputStream (new WatchedStream (firstDeleted));
    // The first store changed type and data, this one only the data, which gives one type event
    // and two data events. The old stream has no other holder and is deleted at once.
    value.setInputStream (new WatchedStream (secondDeleted));

    EXPECT_TRUE (firstDeleted);
    EXPECT_FALSE (secondDeleted);
    EXPECT_EQ (recorder.types, 1);
    EXPECT_EQ (recorder.datas, 2);
    EXPECT_FALSE (lube::InputStreamType::getInstance().isSerializable (value.getValueData()));

    value.removeValueListener (&recorder);
}

} // namespace string_type_test
