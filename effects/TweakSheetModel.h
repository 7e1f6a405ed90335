#pragma once

#include "effects/Tweakable.h"

#include "foundation/core/RefCounted.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <vector>

namespace fx
{

/** A tweak sheet in the ".fts" layout: a 24-byte header, 80-byte records (one value of one tweak, found
    again by the tweak's name) and an 8-byte trailer holding the CRC-16/XMODEM of the record area. Captured
    from and applied to any tweakable through its own tweak operations. A short-lived value on the thread
    that builds the effect or changes its preset. */
class TweakSheetModel : public core::RefCounted
{
public:
    /** The header words, in file order. */
    struct Header
    {
        uint32_t fileSize = 32;
        uint32_t headerSize = 24;
        uint32_t version = 256;
        uint32_t reserved = 0;
        uint32_t recordCount = 0;
        uint32_t dataSize = 0;
    };

    /** One record as it lies in the file (little-endian). */
    struct Record
    {
        uint32_t magic = kMagic;
        int32_t valueIndex = 0;
        std::array<char, 64> name{};
        double value = 0.0;

        /** The name, or empty when its 64 bytes hold no terminating zero. */
        juce::String getName() const;
        /** True when the name field ends within its 64 bytes. */
        bool hasValidName() const noexcept;
    };

    /** The trailer words. */
    struct Trailer
    {
        uint32_t trailerSize = 8;
        uint32_t checksum = 0;
    };

    static constexpr uint32_t kMagic = 0xDEADBEEF;
    static constexpr int kHeaderBytes = 24;
    static constexpr int kRecordBytes = 80;
    static constexpr int kTrailerBytes = 8;

    /** An empty sheet. Any thread. */
    TweakSheetModel() = default;
    ~TweakSheetModel() override = default;

    /** Appends one record per value of every tweak of `tweakable` (names cut to 63 bytes). Always true.
        Caller's thread. */
    bool capture (const Tweakable& tweakable);

    /** Appends one record (the name cut to 63 bytes). Caller's thread. */
    void addRecord (int32_t valueIndex, const juce::String& name, double value);

    /** Replaces the sheet from `in`; false when it is not a whole, well-formed sheet whose checksum holds
        (the sheet is then partly overwritten and is to be discarded). Caller's thread. */
    bool read (juce::InputStream& in);

    /** Writes the sheet (counts, sizes and checksum computed); false when the stream fails. Caller's
        thread. */
    bool write (juce::OutputStream& out);

    /** Sets every record's value on the tweak of that name through the tweakable's setter; records of
        unknown names, malformed names or value indexes the tweak does not hold are skipped. Always true.
        Caller's thread. */
    bool apply (Tweakable& tweakable) const;

    /** Reads a sheet from `length` bytes and, when it reads, applies it; answers the read's result.
        Caller's thread. */
    static bool loadFromMemory (const void* bytes, size_t length, Tweakable& tweakable);

    /** CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR). Any thread. */
    static uint16_t crc16 (const void* bytes, size_t length) noexcept;

    /** The header. Caller's thread. */
    const Header& getHeader() const noexcept { return header; }
    /** Sets the reserved header word (written as it is). Caller's thread. */
    void setReserved (uint32_t value) noexcept { header.reserved = value; }
    /** The records. Caller's thread. */
    const std::vector<Record>& getRecords() const noexcept { return records; }
    /** The trailer as last read or written. Caller's thread. */
    const Trailer& getTrailer() const noexcept { return trailer; }

private:
    Header header;
    std::vector<Record> records;
    Trailer trailer;
};

} // namespace fx
