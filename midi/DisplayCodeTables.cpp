#include "midi/DisplayCodeTables.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace midi
{

namespace
{
    using Row = std::pair<int32_t, uint8_t>;

    // The symbols both families share; the full block differs (0x14 on the HC4500, 0x15 on the S3700).
    constexpr Row sharedSymbols[] = {{0x25B2, 0x08}, {0x25BC, 0x09}, {0x25C4, 0x0A}, {0x25BA, 0x0B},
                                     {0x00AB, 0x0C}, {0x00BB, 0x0D}, {0x2551, 0x0E}, {0x2666, 0x1F}};

    // Printable ASCII up to '}' as itself (the tilde has no row), and the macron as 0x7E.
    void addAscii (DisplayCodeTables::Table& table)
    {
        for (int32_t c = 0x20; c <= 0x7D; ++c)
            table[c] = static_cast<uint8_t> (c);
        table[0x00AF] = 0x7E;
    }

    DisplayCodeTables::Table buildHc4500()
    {
        DisplayCodeTables::Table table;
        for (const auto& [c, code] : sharedSymbols)
            table[c] = code;
        table[0x2588] = 0x14;
        addAscii (table);
        table[0x0024] = 0xAB;
        table[0x00A4] = 0x24;

        // Codes 0x80 to 0xFE as code points, code order; 0 marks a code sent for no character.
        constexpr int32_t upper[] = {// 0x80
                                     0x00E1, 0x00E0, 0x00E9, 0x00E8, 0x00ED, 0x00EC, 0x00F3, 0x00F2, 0x00FA,
                                     0x00F9, 0x00D1, 0x00C7, 0x015E, 0x00DF, 0x00A1, 0,
                                     // 0x90
                                     0x00E2, 0x00E4, 0x00EA, 0x00EB, 0x00EE, 0x00EF, 0x00F4, 0x00F6, 0x00FB,
                                     0x00FC, 0x00F1, 0x00E7, 0x015F, 0x011F, 0, 0,
                                     // 0xA0 (0xAB is the dollar sign, set above)
                                     0, 0x03B1, 0, 0, 0x011E, 0x0115, 0x0148, 0, 0x03C0, 0, 0x00A3, 0, 0, 0,
                                     0, 0,
                                     // 0xB0
                                     0, 0x00B9, 0x00B2, 0x00B3, 0x00B1, 0x0130, 0x0144, 0x0169, 0x00B5,
                                     0x00BF, 0x00F7, 0x00B0, 0x00BC, 0x00BD, 0x00BE, 0x00A7,
                                     // 0xC0
                                     0x00C1, 0x00C0, 0x00C9, 0x00C8, 0x00CD, 0x00CC, 0x00D3, 0x00D2, 0x00DA,
                                     0x00D9, 0x0158, 0x010C, 0x0160, 0x017D, 0x00D0, 0x013F,
                                     // 0xD0
                                     0x00C2, 0x00C4, 0x00CA, 0x00CB, 0x00CE, 0x00CF, 0x00D4, 0x00D6, 0x00DB,
                                     0x00DC, 0x0159, 0x010D, 0x0161, 0x017E, 0x0111, 0x0140,
                                     // 0xE0
                                     0x00C3, 0x00C5, 0x00C6, 0x0152, 0x0177, 0x00DD, 0x00D5, 0x00D8, 0x00DE,
                                     0x014A, 0x0154, 0x0106, 0x015A, 0x0179, 0x00A2, 0x00F0,
                                     // 0xF0
                                     0x00E3, 0x00E5, 0x00E6, 0x0153, 0x0175, 0x00FD, 0x00F5, 0x00F8, 0x00FE,
                                     0x014B, 0x0155, 0x0107, 0x015B, 0x017A, 0x0167, 0};
        for (int code = 0; code < 0x80; ++code)
            if (upper[code] != 0)
                table[upper[code]] = static_cast<uint8_t> (0x80 + code);
        return table;
    }

    DisplayCodeTables::Table buildS3700()
    {
        DisplayCodeTables::Table table;
        for (const auto& [c, code] : sharedSymbols)
            table[c] = code;
        table[0x266A] = 0x03;
        table[0x2588] = 0x15;
        addAscii (table);

        // Latin-1 at its own position, except the signs held above, the thorn pair and ten without a row.
        constexpr int32_t without[] = {0x00AB, 0x00BB, 0x00AF, 0x00DE, 0x00A8, 0x00A9, 0x00AA,
                                       0x00AD, 0x00B4, 0x00B6, 0x00B7, 0x00B8, 0x00BA, 0x00FE};
        for (int32_t c = 0x00A1; c <= 0x00FF; ++c)
            if (std::find (std::begin (without), std::end (without), c) == std::end (without))
                table[c] = static_cast<uint8_t> (c);
        table[0x00DE] = 0xFE;

        for (const auto& [c, code] :
             {Row{0x2014, 0xAD}, Row{0x2018, 0xB4}, Row{0x2022, 0xB7}, Row{0x201A, 0xB8}})
            table[c] = code;
        return table;
    }
} // namespace

const DisplayCodeTables::Table& DisplayCodeTables::hc4500()
{
    static const Table table = buildHc4500();
    return table;
}

const DisplayCodeTables::Table& DisplayCodeTables::s3700()
{
    static const Table table = buildS3700();
    return table;
}

} // namespace midi
