/*
 * Checks the character tables of two display types and the encoders that send text to them as MIDI
 * controller messages. Each display cell takes two messages, the high four bits of its code first
 * and then the low four, so cell n is found at places 2n and 2n+1 of the output. The encoded
 * helper runs an encoder into a fresh sequence and returns the messages as hexadecimal texts,
 * which the tests compare with literal bytes. The encoders themselves are shared instances,
 * reached through hc1, s1 and s2.
 */
#include "midi/DenonMidiTextElements.h"
#include "midi/DisplayCodeTables.h"
#include "midi/tests/support/BufferReceiver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <thread>

namespace display_text_encoders_test
{

using midi::DisplayCodeTables;
using midi_testing::bytesOf;

/** The code a table sends for the code point: its row, or the fallback. */
int codeOf (const DisplayCodeTables::Table& table, int32_t codePoint, uint8_t fallback)
{
    const auto found = table.find (codePoint);
    return found != table.end() ? found->second : fallback;
}

TEST (DisplayCodeTables, HoldTheirRowsEachCodeReachedOnce)
{
    // The tuples hold pointers to the tables, so the loop checks the tables themselves and not
    // copies.
    for (auto [name, table, rows] : {std::tuple{"HC4500", &DisplayCodeTables::hc4500(), size_t (218)},
                                     std::tuple{"S3700", &DisplayCodeTables::s3700(), size_t (191)}})
    {
        SCOPED_TRACE (name);
        EXPECT_EQ (table->size(), rows);
        std::set<uint8_t> codes;
        // The insert reports false when a code is already in the set, which would mean that two
        // characters share one code on the display.
        for (const auto& [codePoint, code] : *table)
            EXPECT_TRUE (codes.insert (code).second) << "code " << int (code) << " twice, at U+" << codePoint;
    }
    for (const auto& [codePoint, code] : DisplayCodeTables::hc4500())
        EXPECT_TRUE (code != 0x9E && code != 0xA7) << "codes left unused, at U+" << codePoint;
}

TEST (DisplayCodeTables, SendTheCodesOfEachDevice)
{
    struct Case
    {
        const char* name;
        int32_t codePoint;
        int hc4500;
        int s3700;
    };
    constexpr int hcFallback = DisplayCodeTables::hc4500Fallback,
                  sFallback = DisplayCodeTables::s3700Fallback;
    // A display need not keep the ASCII places: the HC4500 gets 0xAB for the dollar and 0x24 for
    // the currency sign, while the S3700 gets 0x24 and 0xA4. Rows that expect a fallback cover
    // characters the display has no code for.
    const Case cases[] = {
        {"z", 'z', 0x7A, 0x7A},
        {"Z", 'Z', 0x5A, 0x5A},
        {"i", 'i', 0x69, 0x69},
        {"space", ' ', 0x20, 0x20},
        {"dollar", '$', 0xAB, 0x24},
        {"currency sign", 0x00A4, 0x24, 0xA4},
        {"tilde", '~', hcFallback, sFallback},
        {"macron", 0x00AF, 0x7E, 0x7E},
        {"o acute", 0x00F3, 0x86, 0xF3},
        {"O acute", 0x00D3, 0xC6, 0xD3},
        {"I grave", 0x00CC, 0xC5, 0xCC},
        {"i diaeresis", 0x00EF, 0x95, 0xEF},
        {"capital thorn", 0x00DE, 0xE8, 0xFE},
        {"small thorn", 0x00FE, 0xF8, sFallback},
        {"eighth note", 0x266A, hcFallback, 0x03},
        {"full block", 0x2588, 0x14, 0x15},
        {"S cedilla", 0x015E, 0x8C, sFallback},
        {"em dash", 0x2014, hcFallback, 0xAD},
        {"no-break space", 0x00A0, hcFallback, sFallback},
        {"euro", 0x20AC, hcFallback, sFallback},
        {"CJK", 0x4E2D, hcFallback, sFallback},
        {"beyond U+FFFF", 0x1F600, hcFallback, sFallback},
        {"combining acute", 0x0301, hcFallback, sFallback},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (codeOf (DisplayCodeTables::hc4500(), c.codePoint, hcFallback), c.hc4500);
        EXPECT_EQ (codeOf (DisplayCodeTables::s3700(), c.codePoint, sFallback), c.s3700);
    }
}

/** The ISO 8859-1 byte of one code point as iconv gives it, or -1 when iconv cannot convert it. */
int iconvLatin1 (juce::juce_wchar codePoint)
{
    const auto utf8 = juce::String::charToString (codePoint).toStdString();
    juce::TemporaryFile input;
    // Written without a byte order mark and without line ending changes, so iconv is given the
    // bytes of this one character and nothing else.
    input.getFile().replaceWithText (utf8, false, false, nullptr);
    const auto command =
        "iconv -f UTF-8 -t ISO-8859-1 " + input.getFile().getFullPathName().quoted().toStdString();
    FILE* pipe = popen (command.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    const int byte = std::fgetc (pipe);
    // The exit status decides: a byte that was read counts only when iconv succeeded. Empty output
    // gives -1 as well, through the EOF of fgetc.
    return pclose (pipe) == 0 ? byte : -1;
}

TEST (DisplayCodeTables, TheS3700LatinRowsAgreeWithIconv)
{
    // Code points whose S3700 row is not held to the Latin-1 byte. The macron 0xAF, for one, goes
    // out as 0x7E and the capital thorn 0xDE as 0xFE, as the cases above expect.
    const std::set<int32_t> exceptions = {0x00AB, 0x00BB, 0x00AF, 0x00DE, 0x00A8, 0x00A9, 0x00AA,
                                          0x00AD, 0x00B4, 0x00B6, 0x00B7, 0x00B8, 0x00BA, 0x00FE};
    // Starts after the no-break space 0xA0, for which the cases above expect the fallback.
    for (int32_t c = 0x00A1; c <= 0x00FF; ++c)
        if (exceptions.count (c) == 0)
        {
            SCOPED_TRACE (c);
            const int reference = iconvLatin1 (static_cast<juce::juce_wchar> (c));
            ASSERT_GE (reference, 0) << "iconv converts every Latin-1 letter";
            // With 0 as the fallback a missing row fails, since no character of this range
            // converts to 0.
            EXPECT_EQ (codeOf (DisplayCodeTables::s3700(), c, 0), reference);
        }
}

/** The messages an encoder appends for a text, as hexadecimal byte texts. */
std::vector<juce::String> encoded (midi::MidiTextElement& encoder, const juce::String& text, int channel = 1)
{
    midi::MidiSequence sequence (nullptr);
    encoder.encodeText (text, &sequence, channel);
    std::vector<juce::String> out;
    for (int i = 0; i < sequence.getNumEvents(); ++i)
    {
        // Each event must be a plain one, because only its single message is turned into text
        // below.
        EXPECT_EQ (sequence.getEvent (i).getKind(), midi::MidiEvent::Plain);
        out.push_back (bytesOf (sequence.getEvent (i).getMessage()));
    }
    return out;
}

midi::MidiTextElement& hc1()
{
    return *midi::DenonHC4500_1MidiTextElement::getInstance();
}

midi::MidiTextElement& s1()
{
    return *midi::DenonS3700_1MidiTextElement::getInstance();
}

midi::MidiTextElement& s2()
{
    return *midi::DenonS3700_2MidiTextElement::getInstance();
}

TEST (DisplayTextEncoders, DrawGoOnTheFirstHc4500Deck)
{
    // G is 0x47, so 4 goes to controller 0x01 and 7 to 0x21; o is 0x6F, so 6 goes to 0x02 and 15
    // to 0x22.
    std::vector<juce::String> expected{"B0 01 04", "B0 21 07", "B0 02 06", "B0 22 0F"};
    // The ten cells left over are spaces, 0x20, sent as 2 and 0. The list jumps from 5 to 7, as
    // controller 6 is not used for a cell, and each low half sits 32 above its high half: 13 pairs
    // with 45, the 0x2D of the last message.
    for (int controller : {3, 4, 5, 7, 8, 9, 10, 11, 12, 13})
    {
        expected.push_back (bytesOf (juce::MidiMessage (0xB0, controller, 2)));
        expected.push_back (bytesOf (juce::MidiMessage (0xB0, controller + 32, 0)));
    }
    EXPECT_EQ (encoded (hc1(), "Go"), expected);
    EXPECT_EQ (expected.size(), 24u);
    EXPECT_EQ (expected.back(), "B0 2D 00");
}

TEST (DisplayTextEncoders, FillEveryCellAndCutAtTheDisplaysWidth)
{
    struct Case
    {
        const char* name;
        midi::MidiTextElement* encoder;
        juce::String text;
        size_t events;
        int textCells;
    };
    const juce::String sixteen ("ABCDEFGHIJKLMNOP");
    // The number of events depends on the display and not on the text: 12 cells make 24 messages
    // and 16 cells make 32. Sixteen letters on the HC4500 therefore fill 12 cells and the last
    // four are dropped.
    const Case cases[] = {
        {"empty on HC4500", &hc1(), "", 24, 0},
        {"empty on S3700", &s1(), "", 32, 0},
        {"16 on HC4500", &hc1(), sixteen, 24, 12},
        {"16 on S3700", &s1(), sixteen, 32, 16},
        {"5 on S3700", &s2(), "ABCDE", 32, 5},
        {"e acute is one cell", &s1(), juce::String::charToString (0x00E9), 32, 1},
        {"e and combining acute are two", &s1(), "e" + juce::String::charToString (0x0301), 32, 2},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto out = encoded (*c.encoder, c.text);
        ASSERT_EQ (out.size(), c.events);
        // Cells past the text must hold the space code 0x20, seen as a high half of 2 and a low
        // half of 0; this shows that old characters on the display are overwritten.
        for (size_t cell = size_t (c.textCells); cell < c.events / 2; ++cell)
            EXPECT_TRUE (out[2 * cell].endsWith (" 02") && out[2 * cell + 1].endsWith (" 00")) << cell;
        // The cells of the text must not look like spaces, otherwise a text cut too early would
        // pass.
        for (int cell = 0; cell < c.textCells; ++cell)
            EXPECT_FALSE (out[size_t (2 * cell)].endsWith (" 02") &&
                          out[size_t (2 * cell + 1)].endsWith (" 00"));
    }

    // The composed letter has the code 0xE9 and so is sent as 0x0E and 0x09.
    const auto acute = encoded (s1(), juce::String::charToString (0x00E9));
    EXPECT_EQ (acute[0], "B0 01 0E");
    EXPECT_EQ (acute[1], "B0 21 09");
    // The plain e takes the first cell, so the accent's two messages are at places 2 and 3.
    const auto combined = encoded (s1(), "e" + juce::String::charToString (0x0301));
    EXPECT_EQ (combined[2], "B0 02 00") << "the combining accent is the fallback";
    EXPECT_EQ (combined[3], "B0 22 00");
    // The tilde has no HC4500 code, so the fallback 0x10 is sent as 1 and 0.
    EXPECT_EQ (encoded (hc1(), "~")[0], "B0 01 01");
    EXPECT_EQ (encoded (hc1(), "~")[1], "B0 21 00");
}

TEST (DisplayTextEncoders, AddressEachCellOnItsDecksControllersAndChannel)
{
    // An empty text fills every cell with the space code, so the values are known in advance and
    // the expected texts differ by controller and channel alone.
    const auto highAndLow = [] (midi::MidiTextElement& encoder, int cell, int channel = 1)
    {
        const auto out = encoded (encoder, "", channel);
        return std::pair{out[size_t (2 * cell)], out[size_t (2 * cell + 1)]};
    };
    // Cell 5 is the sixth one; with controller 6 left out it lands on 7, and its low half on 39,
    // which is 0x27.
    EXPECT_EQ (highAndLow (hc1(), 5), (std::pair<juce::String, juce::String>{"B0 07 02", "B0 27 00"}));
    // On the S3700 the gap between the halves is not 32: here it is 8, from 0x6D to 0x75, and for
    // the first deck's cell below it is 4, from 0x5B to 0x5F.
    EXPECT_EQ (highAndLow (s2(), 13), (std::pair<juce::String, juce::String>{"B0 6D 02", "B0 75 00"}));
    EXPECT_EQ (highAndLow (s1(), 15), (std::pair<juce::String, juce::String>{"B0 5B 02", "B0 5F 00"}));
    EXPECT_EQ (highAndLow (*midi::DenonHC4500_2MidiTextElement::getInstance(), 0),
               (std::pair<juce::String, juce::String>{"B0 0E 02", "B0 2E 00"}));
    // Channels count from 1 while the status byte counts from 0, so channel 16 gives 0xBF.
    EXPECT_EQ (highAndLow (hc1(), 0, 16).first, "BF 01 02");

    for (auto* encoder : {&hc1(), &s1(), &s2()})
    {
        SCOPED_TRACE (encoder->getKind());
        std::vector<midi::MidiEvent> blank;
        // Blanking must give message for message what an empty text gives, on the same channel.
        encoder->encodeBlank (blank, 3);
        const auto spaces = encoded (*encoder, "", 3);
        ASSERT_EQ (blank.size(), spaces.size());
        for (size_t i = 0; i < blank.size(); ++i)
            EXPECT_EQ (bytesOf (blank[i].getMessage()), spaces[i]);

        const auto twice = [&]
        {
            midi::MidiSequence sequence (nullptr);
            encoder->encodeText ("Hi", &sequence, 1);
            encoder->encodeText ("Hi", &sequence, 1);
            return sequence.getNumEvents();
        }();
        // The encoder keeps no memory of what it sent: two messages per cell, sent twice, make 48
        // for 12 cells and 64 for 16. Sending only the changes would give fewer.
        EXPECT_EQ (twice, 4 * encoder->getNumCharacters());
    }
}

TEST (DisplayTextEncoders, AreFoundByKindAndMadeOnceWhateverThreadAsks)
{
    std::vector<midi::DenonS3700_2MidiTextElement*> seen (8, nullptr);
    {
        std::vector<std::thread> threads;
        // Each thread writes a slot of its own and the joins come before the reads, so the vector
        // needs no lock. The index is captured by value because the loop goes on changing it.
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back ([&seen, i] { seen[i] = midi::DenonS3700_2MidiTextElement::getInstance(); });
        for (auto& thread : threads)
            thread.join();
    }
    for (auto* encoder : seen)
        EXPECT_EQ (encoder, midi::DenonS3700_2MidiTextElement::getInstance());
    // Equal addresses show that the table is one object handed out by reference and not built anew
    // for each call.
    EXPECT_EQ (&midi::DenonS3700_2MidiTextElement::getTable(),
               &midi::DenonS3700_2MidiTextElement::getTable());
    EXPECT_EQ (midi::DenonS3700_2MidiTextElement::getTable().size(), 191u);

    for (const char* kind : {"DENONHC4500_1", "DENONHC4500_2", "DENONS3700_1", "DENONS3700_2"})
    {
        SCOPED_TRACE (kind);
        ASSERT_NE (midi::MidiTextElement::forKind (kind), nullptr);
        EXPECT_EQ (midi::MidiTextElement::forKind (kind)->getKind(), kind);
    }
    // The kind must match as a whole and in its case; near misses find nothing and give null.
    for (const char* kind : {"", "denons3700_1", "DENONS3700", "DENONS3700_3"})
        EXPECT_EQ (midi::MidiTextElement::forKind (kind), nullptr) << kind;
    EXPECT_EQ (midi::MidiTextElement::forKind ("DENONHC4500_2")->getNumCharacters(), 12);
    EXPECT_EQ (midi::MidiTextElement::forKind ("DENONS3700_1")->getNumCharacters(), 16);
}

} // namespace display_text_encoders_test
