#include "foundation/lube/FileTextSource.h"
#include "foundation/lube/InputStreamTextSource.h"
#include "foundation/lube/MemoryTextSource.h"
#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/ValueScanner.h"

#include "foundation/core/IteratorRangeSource.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace text_source_test
{

// Every character the source delivers, asking hasMore first as the scanner does.
std::vector<wchar_t> readAll (core::Source<wchar_t>& source)
{
    std::vector<wchar_t> characters;
    while (source.hasMore() && characters.size() < 1000)
        characters.push_back (source.next());
    return characters;
}

// A stream that never reports itself exhausted and never delivers a byte.
class StuckStream : public juce::InputStream
{
public:
    juce::int64 getTotalLength() override { return -1; }
    bool isExhausted() override { return false; }
    int read (void*, int) override { return 0; }
    juce::int64 getPosition() override { return 0; }
    bool setPosition (juce::int64) override { return false; }
};

juce::String fromCodePoints (std::initializer_list<juce::juce_wchar> codePoints)
{
    juce::String text;
    for (auto c : codePoints)
        text += juce::String::charToString (c);
    return text;
}

TEST (TextSource, StringSourcesDeliverCodePointsBetweenStartAndEnd)
{
    const auto text = fromCodePoints ({'a', 0xE9, 0x20AC, 0x1F600, 'z'});

    struct Case
    {
        const char* name;
        int start, end;
        std::vector<wchar_t> expected;
    };

    const Case cases[] = {
        {"whole text", 0, -1, {'a', 0xE9, 0x20AC, 0x1F600, 'z'}},
        {"a middle part", 1, 3, {0xE9, 0x20AC}},
        {"start not below end", 3, 3, {}},
        {"start beyond the text", 9, -1, {}},
        {"end beyond the text stops at its end", 3, 40, {0x1F600, 'z'}},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        lube::StringTextSource source (text, c.start, c.end);
        EXPECT_EQ (readAll (source), c.expected);
    }

    lube::StringTextSource empty ("");
    EXPECT_FALSE (empty.hasMore());
}

TEST (TextSource, StringSourcesKeepTheirOwnCopyOfTheText)
{
    juce::String text ("ab");
    lube::StringTextSource source (text);
    text = "xyz";
    EXPECT_EQ (readAll (source), (std::vector<wchar_t>{'a', 'b'}));
}

TEST (TextSource, IteratorRangeSourcesReadTheCallersArray)
{
    const wchar_t characters[] = {'x', 0x20AC, 'y'};
    core::IteratorRangeSource<const wchar_t*> source (characters, characters + 3);
    EXPECT_EQ (readAll (source), (std::vector<wchar_t>{'x', 0x20AC, 'y'}));
}

TEST (TextSource, MemorySourcesDecodeUtf8WithOrWithoutACopy)
{
    const unsigned char bytes[] = {0xC3, 0xA9, 'a', 0xE2, 0x82, 0xAC};
    lube::MemoryTextSource direct (bytes, sizeof (bytes));
    EXPECT_EQ (readAll (direct), (std::vector<wchar_t>{0xE9, 'a', 0x20AC}));

    juce::MemoryBlock block (bytes, 2);
    lube::MemoryTextSource copied (block);
    block.fillWith (0);
    EXPECT_EQ (readAll (copied), (std::vector<wchar_t>{0xE9}));

    lube::MemoryTextSource empty (juce::MemoryBlock{});
    EXPECT_TRUE (readAll (empty).empty());

    // Malformed input is decoded as the toolkit's reader decodes it: a lone continuation byte loses its
    // top bit, and a stream that ends inside a sequence gives the bits read so far.
    const unsigned char malformed[] = {0xA9, 0xE2};
    lube::MemoryTextSource broken (malformed, sizeof (malformed));
    EXPECT_EQ (readAll (broken), (std::vector<wchar_t>{0x29, 2}));
}

TEST (TextSource, FileAndMemorySourcesDrainTheirOwnPushBackFirstLastInFirstOut)
{
    lube::MemoryTextSource source ("z", 1);
    EXPECT_EQ (source.next(), L'z');
    EXPECT_FALSE (source.hasMore());

    source.pushedBack.push_back ('a');
    source.pushedBack.push_back ('b');
    EXPECT_TRUE (source.hasMore());
    EXPECT_EQ (readAll (source), (std::vector<wchar_t>{'b', 'a'}));
}

TEST (TextSource, FilesAreReadAndUnopenableFilesAreEmpty)
{
    testing_support::TempDirectory temp;
    auto file = temp.file ("value.txt");
    ASSERT_TRUE (file.replaceWithText ("@42 " + fromCodePoints ({0xE9}), false, false, "\n"));

    lube::FileTextSource source (file);
    EXPECT_EQ (readAll (source), (std::vector<wchar_t>{'@', '4', '2', ' ', 0xE9}));

    for (auto& unreadable : {temp.file ("missing.txt"), temp.getFolder()})
    {
        SCOPED_TRACE (unreadable.getFullPathName());
        lube::FileTextSource nothing (unreadable);
        juce::String text;
        EXPECT_EQ (lube::ValueScanner::getInstance().scan (nothing, text), lube::ValueScanner::End);
        EXPECT_FALSE (nothing.hasMore());
    }
}

TEST (TextSource, StreamSourcesDecompressZlibInputAndAcceptNoStream)
{
    const juce::String text = "past 3 days " + fromCodePoints ({0xE9});
    juce::MemoryOutputStream compressed;
    {
        juce::GZIPCompressorOutputStream zlib (compressed, 9);
        zlib.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    lube::InputStreamTextSource source (
        std::make_unique<juce::MemoryInputStream> (compressed.getData(), compressed.getDataSize(), false),
        vice::StreamOptions (1, 0));
    auto characters = readAll (source);
    EXPECT_EQ (
        juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (characters.data())),
                      characters.size()),
        text);

    const char garbage[] = "not zlib at all";
    lube::InputStreamTextSource corrupt (
        std::make_unique<juce::MemoryInputStream> (garbage, sizeof (garbage), false),
        vice::StreamOptions (1, 16));
    EXPECT_LE (readAll (corrupt).size(), sizeof (garbage));

    lube::InputStreamTextSource none (nullptr, vice::StreamOptions (0, 0));
    EXPECT_FALSE (none.hasMore());

    // A stream that stops delivering while claiming to have more ends the source rather than the scan
    // running forever.
    lube::InputStreamTextSource stuck (std::make_unique<StuckStream>(), vice::StreamOptions (0, 0));
    EXPECT_LE (readAll (stuck).size(), 1u);
    EXPECT_FALSE (stuck.hasMore());
}

} // namespace text_source_test
