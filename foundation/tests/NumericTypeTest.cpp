/*
 * Fixes how typed values print, parse, compare and convert, for integers and reals of several
 * widths and for ranges, ids and indices. Nearly every check goes through lube::Value, which is
 * built from a C++ value of the wanted type and then asked for its text, order or number. Parsing
 * goes through parseValueText, which changes the value in place, returns whether it succeeded and
 * can report the kind of token that stopped it. Several cases use numbers chosen so that a detour
 * through a narrower type would give a visibly different answer.
 */
#include "foundation/lube/NumericType.h"

#include "foundation/lube/DoubleType.h"
#include "foundation/lube/FloatType.h"
#include "foundation/lube/IdType.h"
#include "foundation/lube/IndexType.h"
#include "foundation/lube/Int32Type.h"
#include "foundation/lube/Int64Type.h"
#include "foundation/lube/Int8Type.h"
#include "foundation/lube/Range.h"
#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/Uint32Type.h"
#include "foundation/lube/Uint64Type.h"
#include "foundation/lube/Uint8Type.h"
#include "foundation/lube/Value.h"

#include "foundation/tests/support/ValueTextParsing.h"

#include <gtest/gtest.h>

#include <limits>

namespace numeric_type_test
{

TEST (NumericType, PrettyPrintsWithinTheNaturalRangeOnly)
{
    struct Case
    {
        const char* name;
        lube::Value value;
        const char* expected;
    };
    // Reals print with three decimals, and the two that are not finite give empty text. The value
    // 4000000000 lies above the int maximum of 2147483647, so going through int would spoil it.
    // The int64 minimum is written as a subtraction because 9223372036854775808 does not fit a
    // signed 64-bit literal.
    const Case cases[] = {
        {"uint8 0", lube::Value (uint8_t (0)), "0"},
        {"uint8 255", lube::Value (uint8_t (255)), "255"},
        {"int8 -128", lube::Value (int8_t (-128)), "-128"},
        {"double -2.5", lube::Value (-2.5), "-2.500"},
        {"double nan", lube::Value (std::numeric_limits<double>::quiet_NaN()), ""},
        {"double infinity", lube::Value (std::numeric_limits<double>::infinity()), ""},
        {"float 1.5", lube::Value (1.5f), "1.500"},
        {"uint32 above the int range", lube::Value (uint32_t (4000000000u)), "4000000000"},
        {"int64 minimum", lube::Value (int64_t (-9223372036854775807LL - 1)), "-9223372036854775808"},
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (c.value.prettyPrint(), c.expected);
    }
}

TEST (NumericType, PrintsTheTextFormInTheGeneralForm)
{
    // Unlike prettyPrint, the text form has no fixed number of decimals: -2.5 stays "-2.5" here
    // but is "-2.500" there.
    EXPECT_EQ (lube::Value (0.1).toString(), "0.1");
    EXPECT_EQ (lube::Value (-2.5).toString(), "-2.5");
    EXPECT_EQ (lube::Value (1e21).toString(), "1e+21");
    EXPECT_EQ (lube::Value (1.5f).toString(), "1.5");
    EXPECT_EQ (lube::Value (int8_t (-5)).toString(), "-5");
    // This is 2^64 - 1, which a double cannot hold exactly, so a detour through double would
    // change the digits.
    EXPECT_EQ (lube::Value (uint64_t (18446744073709551615ull)).toString(), "18446744073709551615");
}

TEST (NumericType, ParsesIntegersCutToTheirWidthAndRealsByKind)
{
    lube::Value byte (uint8_t (0));
    // Out of range is not an error: 300 keeps its low eight bits, 300 - 256 = 44.
    EXPECT_TRUE (selkirt_testing::parseValueText (byte, "300"));
    EXPECT_EQ (byte.getUint8(), 44);

    int32_t next = 0;
    lube::Value integer (int32_t (0));
    // An integer refuses a real instead of truncating it, and next names the token that was found.
    EXPECT_FALSE (selkirt_testing::parseValueText (integer, "1.5", &next));
    EXPECT_EQ (next, lube::ValueScanner::Real);

    lube::Value single (0.0f);
    // The two real kinds differ: a float rejects text without a fraction such as "7", while the
    // double below accepts it.
    EXPECT_FALSE (selkirt_testing::parseValueText (single, "7"));
    EXPECT_TRUE (selkirt_testing::parseValueText (single, "2.25"));
    EXPECT_EQ (single.getFloat(), 2.25f);

    lube::Value real (0.0);
    EXPECT_TRUE (selkirt_testing::parseValueText (real, "7"));
    EXPECT_EQ (real.getDouble(), 7.0);
    EXPECT_TRUE (selkirt_testing::parseValueText (real, "-0.5"));
    EXPECT_EQ (real.getDouble(), -0.5);
    EXPECT_FALSE (selkirt_testing::parseValueText (real, "abc"));
}

TEST (NumericType, ReadsADoubleFromAnIntegerBeyondThirtyTwoBits)
{
    lube::Value real (0.0);
    // 5000000000 is above 2^32; cut to 32 bits it would read as 705032704.
    EXPECT_TRUE (selkirt_testing::parseValueText (real, "5000000000"));
    EXPECT_EQ (real.getDouble(), 5000000000.0);

    lube::Value wide (int64_t (0));
    EXPECT_TRUE (selkirt_testing::parseValueText (wide, "-5000000000"));
    EXPECT_EQ (wide.getInt64(), -5000000000LL);
}

TEST (NumericType, ComparesByValueWithNotANumberRules)
{
    // The sign cannot come from a subtraction, since 2147483647 - (-1) overflows an int32.
    EXPECT_GT (lube::Value (int32_t (2147483647)).compare (lube::Value (int32_t (-1))), 0);
    // Taken as signed, 4000000000 would be -294967296 and sort below 1.
    EXPECT_LT (lube::Value (uint32_t (1)).compare (lube::Value (uint32_t (4000000000u))), 0);

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // For doubles a NaN gives 0 against any side of 1.0, so a result of 0 does not prove that two
    // values are equal.
    EXPECT_EQ (lube::Value (nan).compare (lube::Value (1.0)), 0);
    EXPECT_EQ (lube::Value (1.0).compare (lube::Value (nan)), 0);

    const auto fnan = std::numeric_limits<float>::quiet_NaN();
    // Floats follow another rule: a NaN sorts below even -1e30 and equals another NaN.
    EXPECT_LT (lube::Value (fnan).compare (lube::Value (-1e30f)), 0);
    EXPECT_GT (lube::Value (-1e30f).compare (lube::Value (fnan)), 0);
    EXPECT_EQ (lube::Value (fnan).compare (lube::Value (fnan)), 0);
}

TEST (NumericType, SetNumberTruncatesAndCutsToTheWidthWithoutRangeCheck)
{
    lube::Value byte (uint8_t (0));
    // The fraction goes first, then the high bits: 300.7 becomes 300, then 44. In the same way -1
    // wraps to 255.
    EXPECT_TRUE (byte.setNumber (300.7));
    EXPECT_EQ (byte.getUint8(), 44);
    EXPECT_TRUE (byte.setNumber (-1.0));
    EXPECT_EQ (byte.getUint8(), 255);

    lube::Value wide (int64_t (0));
    EXPECT_TRUE (wide.setNumber (std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ (wide.getInt64(), 0);
    // 1e30 is far beyond int64. Only the success result is checked, so callers cannot rely on a
    // particular stored value.
    EXPECT_TRUE (wide.setNumber (1e30));

    lube::Value single (0.0f);
    EXPECT_TRUE (single.setNumber (0.1));
    EXPECT_EQ (single.getFloat(), 0.1f);
}

TEST (NumericType, ReportsItsNaturalRangeAndFormatter)
{
    // getRange fills in an existing object, so the unit range is just a starting value to be
    // overwritten.
    lube::Range<double> range (lube::Range<double>::getUnitRange());
    lube::Value (uint8_t (3)).getRange (range);
    EXPECT_EQ (range.toString(), "[0, 255]");

    lube::Value (int64_t (3)).getRange (range);
    // The largest int64 is 2^63 - 1, which has no exact double, so the bound is the nearest one,
    // 2^63.
    EXPECT_EQ (range.getRight().bound, 9223372036854775808.0);

    EXPECT_EQ (lube::Value (uint8_t (3)).createNumberFormatter()->format (2.0), "2");
    EXPECT_EQ (lube::Value (2.0).createNumberFormatter()->format (2.0), "2.000");

    // The wide kinds' viewers and editors show their values whole.
    const lube::Value wide[] = {lube::Value (uint32_t (3000000000u)), lube::Value (int64_t (-5000000000)),
                                lube::Value (uint64_t (1) << 63)};
    for (const auto& value : wide)
    {
        SCOPED_TRACE (value.toString());
        // All three survive the trip through a double: two are below 2^53 and the third is a power
        // of two, so the texts can be compared exactly.
        EXPECT_EQ (value.createNumberFormatter()->format (value.getNumber()), value.prettyPrint());
    }
}

TEST (Range, PrintsOpenAndClosedEndsAndContainsAccordingly)
{
    // Each bound is followed by a flag that is true for an open end. Here 0 is excluded and 1
    // included, printed as "]0, 1]".
    const lube::Range<double> range (0.0, true, 1.0, false);
    EXPECT_EQ (range.toString(), "]0, 1]");
    EXPECT_FALSE (range.contains (0.0));
    EXPECT_TRUE (range.contains (1.0));
    EXPECT_FALSE (range.contains (std::numeric_limits<double>::quiet_NaN()));
    EXPECT_EQ (lube::Range<double> (0.5, false, 2.0, true).toString(), "[0.5, 2[");

    lube::Range<double> copy (range);
    // The reference count belongs to the object and starts at zero in a copy.
    EXPECT_EQ (copy.getReferenceCount(), 0);
    EXPECT_EQ (copy.toString(), "]0, 1]");
}

TEST (IdType, PrintsAndParsesWithTheAtMark)
{
    EXPECT_EQ (lube::Value (lube::Id (42)).toString(), "@42");

    lube::Value id (lube::Id (0));
    EXPECT_TRUE (selkirt_testing::parseValueText (id, "@42"));
    EXPECT_EQ (id.getId().getValue(), 42u);
    // A negative id parses successfully but becomes 0. The value held 42 before, so the 0 is not
    // left over.
    EXPECT_TRUE (selkirt_testing::parseValueText (id, "@-3"));
    EXPECT_EQ (id.getId().getValue(), 0u);

    int32_t next = 0;
    // The token shows how far parsing got: "#42" fails at the mark itself, while "@x" gets past
    // the mark and fails at the identifier.
    EXPECT_FALSE (selkirt_testing::parseValueText (id, "#42", &next));
    EXPECT_EQ (next, lube::ValueScanner::Hash);
    EXPECT_FALSE (selkirt_testing::parseValueText (id, "@x", &next));
    EXPECT_EQ (next, lube::ValueScanner::Identifier);

    EXPECT_FALSE (lube::IdType::getInstance().isNumeric (id.getValueData()));
    EXPECT_FALSE (lube::IdType::getInstance().isPrettyPrintable (id.getValueData()));
}

TEST (IndexType, PrintsAndParsesWithTheHashMark)
{
    EXPECT_EQ (lube::Value (lube::Index (7)).toString(), "#7");

    lube::Value index (lube::Index (0));
    // A negative index is accepted as text but yields an invalid index; the next comparison shows
    // that -1 orders below 1.
    EXPECT_TRUE (selkirt_testing::parseValueText (index, "#-1"));
    EXPECT_FALSE (index.getIndex().isValid());
    EXPECT_LT (lube::Value (lube::Index (-1)), lube::Value (lube::Index (1)));
}

} // namespace numeric_type_test
