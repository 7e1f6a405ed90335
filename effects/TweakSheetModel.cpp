/*
 * Moves tweak values between a tweakable and a byte stream as a checksummed sheet. Capturing or
 * adding appends records, and writing derives the counts, sizes and checksum from them; reading
 * checks those again before it answers true. Applying finds each tweak by name, so a sheet does
 * not depend on tweak order. Records travel as raw memory, while header and trailer words are
 * converted one by one.
 */
#include "effects/TweakSheetModel.h"

#include "effects/MultiTweak.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace fx
{

// The fields fill 4 + 4 + 64 + 8 = 80 bytes without padding, which the raw copies in read and
// write depend on.
static_assert (sizeof (TweakSheetModel::Record) == TweakSheetModel::kRecordBytes);
static_assert (std::endian::native == std::endian::little, "records are kept as they lie in the file");

namespace
{
    uint32_t wordAt (const uint8_t* bytes, int index) noexcept
    {
        return juce::ByteOrder::littleEndianInt (bytes + 4 * index);
    }

    void putWord (uint8_t* bytes, int index, uint32_t value) noexcept
    {
        for (int b = 0; b < 4; ++b)
            bytes[4 * index + b] = static_cast<uint8_t> (value >> (8 * b));
    }

    void copyName (std::array<char, 64>& field, const juce::String& name)
    {
        // Clearing the whole field gives the unused tail fixed bytes, since it is written and
        // checksummed too; the copy stops at 63 bytes so that a zero remains.
        field.fill (0);
        const auto* utf8 = name.toRawUTF8();
        std::memcpy (field.data(), utf8, std::min<size_t> (std::strlen (utf8), field.size() - 1));
    }
} // namespace

bool TweakSheetModel::Record::hasValidName() const noexcept
{
    return std::memchr (name.data(), 0, name.size()) != nullptr;
}

juce::String TweakSheetModel::Record::getName() const
{
    // fromUTF8 reads up to a zero, so an unterminated field must not reach it.
    return hasValidName() ? juce::String::fromUTF8 (name.data()) : juce::String();
}

uint16_t TweakSheetModel::crc16 (const void* bytes, size_t length) noexcept
{
    uint32_t crc = 0;
    const auto* p = static_cast<const uint8_t*> (bytes);
    for (size_t i = 0; i < length; ++i)
    {
        // The byte enters at bits 8 to 15, and each shift that pushes out a set bit 15 folds in
        // the polynomial; the mask then drops what lies beyond 16 bits. A single byte 0x01 starts
        // as 0x0100, reaches 0x8000 after seven shifts and ends as 0x1021.
        crc ^= static_cast<uint32_t> (p[i]) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000u) != 0 ? (crc << 1) ^ 0x1021u : crc << 1;
        crc &= 0xffffu;
    }
    return static_cast<uint16_t> (crc);
}

void TweakSheetModel::addRecord (int32_t valueIndex, const juce::String& name, double value)
{
    Record record;
    record.valueIndex = valueIndex;
    copyName (record.name, name);
    record.value = value;
    records.push_back (record);
}

bool TweakSheetModel::capture (const Tweakable& tweakable)
{
    // Earlier records stay, so a second capture adds to the first. A tweak with two values gives
    // two records of the same name, numbered 0 and 1.
    const int n = tweakable.getNumTweaks();
    for (int i = 0; i < n; ++i)
    {
        const auto& info = tweakable.getTweakInfo (i);
        const auto& tweak = tweakable.getTweak (i);
        for (int j = 0; j < info.valueCount; ++j)
            addRecord (j, info.name, tweak.getValue (j));
    }
    return true;
}

bool TweakSheetModel::read (juce::InputStream& in)
{
    const juce::int64 length = in.getTotalLength();
    if (length < kHeaderBytes + kTrailerBytes || !in.setPosition (0))
        return false;

    uint8_t headerBytes[kHeaderBytes];
    if (in.read (headerBytes, kHeaderBytes) != kHeaderBytes)
        return false;
    header = {wordAt (headerBytes, 0), wordAt (headerBytes, 1), wordAt (headerBytes, 2),
              wordAt (headerBytes, 3), wordAt (headerBytes, 4), wordAt (headerBytes, 5)};
    if (header.version != 256 || header.headerSize != kHeaderBytes)
        return false;

    // Dividing avoids the 32-bit overflow that n * 80 could meet, and a quotient of 80 means d
    // covers at least n whole records, so the copy into the records stays inside the area. Three
    // records with d = 240 pass.
    const uint32_t n = header.recordCount;
    const uint32_t d = header.dataSize;
    // An empty sheet has an empty record area; other counts must give 80 bytes a record.
    if (n == 0 ? d != 0 : d / n != kRecordBytes)
        return false;
    // The record area and the trailer must lie within the stream before anything is allocated.
    if (static_cast<juce::int64> (kHeaderBytes) + d + kTrailerBytes > length)
        return false;

    juce::HeapBlock<uint8_t> area (static_cast<size_t> (d) + 1);
    if (d > 0 && in.read (area.get(), static_cast<size_t> (d)) != static_cast<int> (d))
        return false;

    records.resize (n);
    if (n > 0)
        std::memcpy (records.data(), area.get(), static_cast<size_t> (n) * kRecordBytes);
    const uint16_t crc = crc16 (area.get(), d);

    uint8_t trailerBytes[kTrailerBytes];
    if (in.read (trailerBytes, kTrailerBytes) != kTrailerBytes)
        return false;
    trailer = {wordAt (trailerBytes, 0), wordAt (trailerBytes, 1)};
    if (trailer.trailerSize != kTrailerBytes)
        return false;
    // The stored word has 32 bits, so its upper half must be zero for the two to match.
    return trailer.checksum == crc;
}

bool TweakSheetModel::write (juce::OutputStream& out)
{
    // Two records give dataSize 160 and fileSize 192. The other header words go out as they are
    // held.
    header.recordCount = static_cast<uint32_t> (records.size());
    header.dataSize = static_cast<uint32_t> (kRecordBytes) * header.recordCount;
    header.fileSize = header.dataSize + kHeaderBytes + kTrailerBytes;

    uint8_t headerBytes[kHeaderBytes];
    const uint32_t words[6] = {header.fileSize, header.headerSize,  header.version,
                               header.reserved, header.recordCount, header.dataSize};
    for (int i = 0; i < 6; ++i)
        putWord (headerBytes, i, words[i]);
    if (!out.write (headerBytes, kHeaderBytes))
        return false;
    if (!records.empty() && !out.write (records.data(), header.dataSize))
        return false;

    trailer = {kTrailerBytes, crc16 (records.data(), header.dataSize)};
    uint8_t trailerBytes[kTrailerBytes];
    putWord (trailerBytes, 0, trailer.trailerSize);
    putWord (trailerBytes, 1, trailer.checksum);
    if (!out.write (trailerBytes, kTrailerBytes))
        return false;
    out.flush();
    return true;
}

bool TweakSheetModel::apply (Tweakable& tweakable) const
{
    for (const auto& record : records)
    {
        // A sheet comes from outside: a non-finite value is refused, as the tweak setters refuse it.
        if (!record.hasValidName() || !std::isfinite (record.value))
            continue;
        const int index = tweakable.findTweak (record.getName());
        if (index < 0)
            continue;
        const auto& current = tweakable.getTweak (index);
        if (current.isSingleValue())
        {
            // The record's valueIndex is not consulted for a tweak with a single value.
            MultiTweak<1u> value (current.getValue (0));
            value.setValue (record.value);
            tweakable.setTweak (index, value);
        }
        else if (record.valueIndex == 0 || record.valueIndex == 1)
        {
            // The setter takes the whole tweak, so the current pair is the starting point: (0.2,
            // 0.8) with the value 0.5 for index 1 becomes (0.2, 0.5).
            MultiTweak<2u> value;
            value.setValue (current.getValue (0), 0).setValue (current.getValue (1), 1);
            value.setValue (record.value, record.valueIndex);
            tweakable.setTweak (index, value);
        }
    }
    return true;
}

bool TweakSheetModel::loadFromMemory (const void* bytes, size_t length, Tweakable& tweakable)
{
    // The stream reads the caller's bytes in place, and nothing is applied until the checksum has
    // matched.
    juce::MemoryInputStream in (bytes, length, false);
    core::Ref<TweakSheetModel> sheet (new TweakSheetModel());
    if (!sheet->read (in))
        return false;
    return sheet->apply (tweakable);
}

} // namespace fx
