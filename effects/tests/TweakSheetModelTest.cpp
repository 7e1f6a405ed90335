/*
 * Captures tweak values into sheets, writes them to bytes, reads them back and applies them to
 * effects. A sheet is a 24-byte header of six little-endian words, then 80-byte records, then an
 * 8-byte trailer holding its own size and a CRC of the record area. Reading judges the sheet as a
 * whole, while applying matches records by tweak name and passes over those the target can't take.
 * The tests change single words or bytes of a good sheet, so a refusal can be laid to that one
 * change.
 */
#include "effects/BiFilterFx.h"
#include "effects/MultiMacroFx.h"
#include "effects/TweakSheetModel.h"
#include "effects/tests/support/TestUnits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace tweak_sheet_model_test
{

/** Three tweaks of one, two and one values. */
class ThreeTweaks final : public fx::Tweakable
{
public:
    int getNumTweaks() const override { return 3; }
    const fx::TweakInfo& getTweakInfo (int index) const override
    {
        // The last number of each entry is its count of values, which decides how many records a
        // capture makes: 1 + 2 + 1 gives four.
        static const fx::TweakInfo infos[3] = {
            {"First", 1, 0, 3, 0.0, 1}, {"Pair", 1, 0, 3, 0.0, 2}, {"Last", 0, 0, 3, 0.0, 1}};
        return index >= 0 && index < 3 ? infos[index] : fx::TweakInfo::invalid();
    }
    const fx::Tweak& getTweak (int index) const override
    {
        if (index == 1)
            return pair;
        // Indices other than 0 and 1 fall through to `last`, so callers must stay within the
        // count.
        return index == 0 ? first : last;
    }
    void setTweak (int index, const fx::Tweak& value) override
    {
        if (index == 0)
            first.assign (value);
        else if (index == 1)
            pair.assign (value);
        else if (index == 2)
            last.assign (value);
        // Counts calls, including those with an index that stores nothing, so a test can tell how
        // many records reached the target.
        ++sets;
    }

    fx::MultiTweak<1u> first;
    fx::MultiTweak<2u> pair;
    fx::MultiTweak<1u> last;
    int sets = 0;
};

juce::MemoryBlock written (fx::TweakSheetModel& sheet)
{
    juce::MemoryOutputStream out;
    EXPECT_TRUE (sheet.write (out));
    return out.getMemoryBlock();
}

bool reads (const juce::MemoryBlock& bytes, fx::TweakSheetModel& into)
{
    // The stream refers to the bytes without copying them, which is fine here because they outlive
    // it.
    juce::MemoryInputStream in (bytes, false);
    return into.read (in);
}

// Builds the sheet that most cases start from: 0.25 for First, 0.5 and 0.75 for Pair, 1.0 for
// Last.
juce::MemoryBlock capturedThree()
{
    core::Ref<ThreeTweaks> source (new ThreeTweaks());
    source->first.setValue (0.25);
    source->pair.setValue (0.5, 0).setValue (0.75, 1);
    source->last.setValue (1.0);
    fx::TweakSheetModel sheet;
    EXPECT_TRUE (sheet.capture (*source));
    return written (sheet);
}

// Reads the 32-bit word at byte 4 * index whatever the byte order of the host. Index 4, for
// example, is the record count at byte 16.
uint32_t wordOf (const juce::MemoryBlock& bytes, int index)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (bytes.getData()) + 4 * index);
}

// Overwrites a word in place, low byte first, so 256 is stored as 0, 1, 0, 0. The CRC is left as
// it was, so a change inside the record area needs a new one.
void putWord (juce::MemoryBlock& bytes, int index, uint32_t value)
{
    for (int b = 0; b < 4; ++b)
        bytes[static_cast<size_t> (4 * index + b)] = static_cast<char> (value >> (8 * b));
}

TEST (TweakSheetModel, TheCrcIsXmodem)
{
    EXPECT_EQ (fx::TweakSheetModel::crc16 ("", 0), 0);
    EXPECT_EQ (fx::TweakSheetModel::crc16 ("abc", 3), 0x9DD6);
    // This is the usual check string of CRC-16/XMODEM, which starts from zero, hence 0 for no
    // bytes.
    EXPECT_EQ (fx::TweakSheetModel::crc16 ("123456789", 9), 0x31C3);
}

TEST (TweakSheetModel, ACaptureWritesOneRecordPerValueAndReappliesEveryValue)
{
    const auto bytes = capturedThree();
    // 24 of header, 4 * 80 of records and 8 of trailer make 352.
    EXPECT_EQ (bytes.getSize(), 352u);
    EXPECT_EQ (wordOf (bytes, 0), 352u);
    EXPECT_EQ (wordOf (bytes, 4), 4u);
    EXPECT_EQ (wordOf (bytes, 5), 320u);
    EXPECT_EQ (wordOf (bytes, 3), 0u);
    // Word 6 is byte 24, the first word of the first record.
    EXPECT_EQ (wordOf (bytes, 6), 0xDEADBEEFu);

    fx::TweakSheetModel sheet;
    ASSERT_TRUE (reads (bytes, sheet));
    ASSERT_EQ (sheet.getRecords().size(), 4u);
    EXPECT_EQ (sheet.getRecords()[2].getName(), "Pair");
    // Pair takes records 1 and 2, one per value, told apart by the value index.
    EXPECT_EQ (sheet.getRecords()[2].valueIndex, 1);
    core::Ref<ThreeTweaks> fresh (new ThreeTweaks());
    EXPECT_TRUE (sheet.apply (*fresh));
    EXPECT_EQ (fresh->first.getValue(), 0.25);
    EXPECT_EQ (fresh->pair.getValue (0), 0.5);
    EXPECT_EQ (fresh->pair.getValue (1), 0.75);
    EXPECT_EQ (fresh->last.getValue(), 1.0);

    // A captured effect comes back the same on a fresh instance.
    core::Ref<fx::BiFilterFx> filter (new fx::BiFilterFx (new audio::BiFilterUnit (2)));
    filter->setTweak (2, fx::MultiTweak<1u> (0.3));
    filter->setTweak (1, fx::MultiTweak<1u> (1.0));
    fx::TweakSheetModel captured;
    captured.capture (*filter);
    const auto filterBytes = written (captured);
    core::Ref<fx::BiFilterFx> other (new fx::BiFilterFx (new audio::BiFilterUnit (2)));
    ASSERT_TRUE (fx::TweakSheetModel::loadFromMemory (filterBytes.getData(), filterBytes.getSize(), *other));
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR (other->getTweak (i).getValue(), filter->getTweak (i).getValue(), 1e-12) << i;
}

TEST (TweakSheetModel, AnyChangedRecordByteFailsTheReadAndTheReservedWordDoesNot)
{
    const auto bytes = capturedThree();
    for (size_t at = 24; at < 24 + 320; ++at)
    {
        // A fresh copy for every position keeps exactly one byte wrong. The XOR with a nonzero
        // constant changes any byte, and a 16-bit CRC detects every change confined to one byte.
        auto changed = bytes;
        changed[at] = static_cast<char> (changed[at] ^ 0x5a);
        fx::TweakSheetModel sheet;
        ASSERT_FALSE (reads (changed, sheet)) << at;
    }
    auto reserved = bytes;
    // The header lies outside the CRC, so the reserved word can change without a new checksum and
    // is kept as read.
    putWord (reserved, 3, 7);
    fx::TweakSheetModel sheet;
    EXPECT_TRUE (reads (reserved, sheet));
    EXPECT_EQ (sheet.getHeader().reserved, 7u);
}

TEST (TweakSheetModel, MalformedSheetsFailOrSkipCleanly)
{
    const auto bytes = capturedThree();
    struct Case
    {
        const char* name;
        juce::MemoryBlock sheet;
        bool reads;
    };
    std::vector<Case> cases;
    // Header and trailer alone take 24 + 8 = 32 bytes, so 31 can't hold even an empty sheet.
    cases.push_back ({"31 bytes", juce::MemoryBlock (bytes.getData(), 31), false});
    auto version = bytes;
    putWord (version, 2, 255);
    cases.push_back ({"version 255", version, false});
    auto headerSize = bytes;
    putWord (headerSize, 1, 25);
    cases.push_back ({"header size 25", headerSize, false});
    auto count = bytes;
    // Three records need 240 bytes, which leaves 80 unaccounted for.
    putWord (count, 4, 3);
    cases.push_back ({"three records in 320 bytes", count, false});
    auto zeroCount = bytes;
    putWord (zeroCount, 4, 0);
    cases.push_back ({"no records in 320 bytes", zeroCount, false});
    auto beyond = bytes;
    // The two numbers agree, 50000000 * 80 = 4000000000, so the count check alone would let them
    // pass; the size has to be held against the stream's length before it is trusted. It also
    // exceeds a signed 32-bit integer.
    putWord (beyond, 4, 50000000);
    putWord (beyond, 5, 4000000000u);
    cases.push_back ({"a record area beyond the stream", beyond, false});
    cases.push_back ({"cut in the trailer", juce::MemoryBlock (bytes.getData(), bytes.getSize() - 1), false});
    auto trailer = bytes;
    // Word 86 is byte 344, right after the 24 + 320 bytes, where the trailer states its size of 8.
    putWord (trailer, 86, 9);
    cases.push_back ({"trailer size 9", trailer, false});

    fx::TweakSheetModel empty;
    cases.push_back ({"an empty sheet", written (empty), true});
    auto emptyWithArea = written (empty);
    // With a count of zero the area must be empty too.
    putWord (emptyWithArea, 5, 80);
    cases.push_back ({"no records and a record area", emptyWithArea, false});

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fx::TweakSheetModel sheet;
        EXPECT_EQ (reads (c.sheet, sheet), c.reads);
    }
}

TEST (TweakSheetModel, ARecordCountOfTwoWith161BytesChecksAllOfThem)
{
    std::vector<uint8_t> area (161, 0);
    // The bytes form no real records and lack the 0xDEADBEEF mark, yet the read succeeds: it
    // checks sizes and CRC, not what the records hold.
    for (size_t i = 0; i < area.size(); ++i)
        area[i] = static_cast<uint8_t> (i * 7);
    juce::MemoryOutputStream out;
    // The words are total size 193, header size, version, reserved, record count and area size.
    // Two records fill 160 bytes, and the one left over is accepted but still covered by the CRC.
    for (uint32_t word : {uint32_t (24 + 161 + 8), 24u, 256u, 0u, 2u, 161u})
        out.writeInt (static_cast<int> (word));
    out.write (area.data(), area.size());
    out.writeInt (8);
    out.writeInt (fx::TweakSheetModel::crc16 (area.data(), 161));
    fx::TweakSheetModel sheet;
    EXPECT_TRUE (reads (out.getMemoryBlock(), sheet));
    EXPECT_EQ (sheet.getRecords().size(), 2u);
    // Going back overwrites the last byte of the area, which was 160 * 7 modulo 256 = 96, and
    // keeps everything behind it.
    out.setPosition (24 + 160);
    out.writeByte (1); // the 161st byte counts
    fx::TweakSheetModel changed;
    EXPECT_FALSE (reads (out.getMemoryBlock(), changed));
}

TEST (TweakSheetModel, RecordsTheTargetCannotTakeAreSkipped)
{
    auto filter = core::Ref<fx::BiFilterFx> (new fx::BiFilterFx (new audio::BiFilterUnit (2)));
    core::Ref<fx::MultiMacroFx<2u>> macro (
        new fx::MultiMacroFx<2u> (new fx::BiFilterFx (new audio::BiFilterUnit (2))));
    const int amount = macro->findTweak ("Amount");

    fx::TweakSheetModel sheet;
    // The records to be refused stand before the good ones, which shows that a skip doesn't end
    // the apply.
    sheet.addRecord (0, "Output gainMin", 0.7); // not a tweak of the filter
    sheet.addRecord (-1, "Amount", 0.1);        // two values: only 0 and 1
    sheet.addRecord (2, "Amount", 0.2);
    sheet.addRecord (5, "Wet/Dry", 0.9); // one value: the index is ignored
    sheet.addRecord (0, "Amount", 0.3);
    auto bytes = written (sheet);

    const double before = filter->getTweak (0).getValue();
    ASSERT_TRUE (fx::TweakSheetModel::loadFromMemory (bytes.getData(), bytes.getSize(), *filter));
    EXPECT_EQ (filter->getTweak (0).getValue(), 0.9);
    // Makes sure that 0.9 came from the sheet and was not there from the start.
    EXPECT_NE (before, 0.9);

    ASSERT_TRUE (fx::TweakSheetModel::loadFromMemory (bytes.getData(), bytes.getSize(), *macro));
    EXPECT_EQ (macro->getTweak (amount).getValue (0), 0.3);
    // Value 1 keeps its 0.5: the indices -1 and 2 are skipped, not clamped into the range.
    EXPECT_EQ (macro->getTweak (amount).getValue (1), 0.5);
}

TEST (TweakSheetModel, NonFiniteValuesAreSkipped)
{
    for (const double bad : {std::nan (""), HUGE_VAL, -HUGE_VAL})
    {
        SCOPED_TRACE (bad);
        core::Ref<ThreeTweaks> target (new ThreeTweaks());
        // Known finite values are set first, so that it shows if a bad record overwrites one.
        target->first.setValue (0.25);
        target->pair.setValue (0.5, 0).setValue (0.75, 1);
        fx::TweakSheetModel sheet;
        sheet.addRecord (0, "First", bad);
        sheet.addRecord (1, "Pair", bad);
        // A finite record after the bad ones must still arrive, since loading succeeds as a whole.
        sheet.addRecord (0, "Last", 0.5);
        auto bytes = written (sheet);

        ASSERT_TRUE (fx::TweakSheetModel::loadFromMemory (bytes.getData(), bytes.getSize(), *target));
        EXPECT_EQ (target->first.getValue(), 0.25);
        EXPECT_EQ (target->pair.getValue (1), 0.75);
        EXPECT_EQ (target->last.getValue(), 0.5);
    }
}

TEST (TweakSheetModel, ANameWithoutItsZeroSkipsItsRecord)
{
    core::Ref<ThreeTweaks> target (new ThreeTweaks());
    fx::TweakSheetModel sheet;
    sheet.addRecord (0, "First", 0.5);
    sheet.addRecord (0, "Last", 1.0);
    auto bytes = written (sheet);
    // Fill the first record's name field (offset 24 + 8) to its end without a zero.
    for (int i = 0; i < 64; ++i)
        bytes[static_cast<size_t> (32 + i)] = 'F';
    const auto area = juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + 24, 160);
    // Word 47 is byte 188, the CRC behind 24 + 160 bytes and the trailer size. Without the new
    // checksum the read would fail before the name mattered.
    putWord (bytes, 47, fx::TweakSheetModel::crc16 (area.getData(), area.getSize()));
    fx::TweakSheetModel read;
    ASSERT_TRUE (reads (bytes, read));
    EXPECT_TRUE (read.getRecords()[0].getName().isEmpty());
    read.apply (*target);
    // One call in total: the nameless record didn't reach setTweak at all.
    EXPECT_EQ (target->sets, 1);
    EXPECT_EQ (target->last.getValue(), 1.0);
}

TEST (TweakSheetModel, TheIndependentlyWrittenFixtureReadsAppliesAndIsWrittenAgainByteForByte)
{
    const juce::File file (juce::String (SELKIRT_TEST_DATA_DIR) + "/tweak_sheet_fixture.fts");
    juce::MemoryBlock fixture;
    ASSERT_TRUE (file.loadFileAsData (fixture));

    core::Ref<fx::MultiMacroFx<2u>> macro (
        new fx::MultiMacroFx<2u> (new fx::BiFilterFx (new audio::BiFilterUnit (2))));
    ASSERT_TRUE (fx::TweakSheetModel::loadFromMemory (fixture.getData(), fixture.getSize(), *macro));
    const int amount = macro->findTweak ("Amount");
    EXPECT_EQ (macro->getTweak (amount).getValue (0), 0.2);
    EXPECT_EQ (macro->getTweak (amount).getValue (1), 0.7);
    EXPECT_NEAR (macro->getTweak (macro->findTweak ("Wet/Dry")).getValue(), 0.25, 1e-12);
    const auto& min = macro->getTweak (macro->findTweak ("Low filter cutoffMin"));
    EXPECT_EQ (min.getValue (0), 0.1);
    EXPECT_EQ (min.getValue (1), 0.3);

    // Builds the same sheet by hand. Equality covers the reserved word, the record order and the
    // padding of names, and keeps "Unknown tweak", which the macro above had no use for.
    fx::TweakSheetModel same;
    same.setReserved (2);
    same.addRecord (0, "Amount", 0.2);
    same.addRecord (1, "Amount", 0.7);
    same.addRecord (0, "Wet/Dry", 0.25);
    same.addRecord (0, "Low filter cutoffMin", 0.1);
    same.addRecord (1, "Low filter cutoffMin", 0.3);
    same.addRecord (0, "Unknown tweak", 0.9);
    EXPECT_EQ (written (same), fixture);
}

} // namespace tweak_sheet_model_test
