#pragma once

#include <cstdint>
#include <map>

namespace midi
{

/** The display codes the system sends for the characters of a text on the two controller families with
    character displays: Unicode code point to 8-bit display code, each code reached by one code point at
    most. Built once on first use (any thread), only read afterwards. */
struct DisplayCodeTables
{
    using Table = std::map<int32_t, uint8_t>;

    /** The HC4500's 218 rows; a character without a row is sent as hc4500Fallback. */
    static const Table& hc4500();

    /** The S3700's 191 rows; a character without a row is sent as s3700Fallback. */
    static const Table& s3700();

    static constexpr uint8_t hc4500Fallback = 0x10;
    static constexpr uint8_t s3700Fallback = 0x00;
};

} // namespace midi
