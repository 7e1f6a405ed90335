#include "foundation/lube/Types.h"

#include "foundation/lube/BytesType.h"
#include "foundation/lube/DateAndTimeType.h"
#include "foundation/lube/IdType.h"
#include "foundation/lube/PrettyBoolSelectorType.h"
#include "foundation/lube/InputStreamType.h"
#include "foundation/lube/Range.h"
#include "foundation/lube/StringTextSource.h"
#include "foundation/lube/StringType.h"
#include "foundation/lube/TokenStream.h"
#include "foundation/lube/UndefinedType.h"
#include "foundation/lube/ValueScanner.h"

#include <gtest/gtest.h>

namespace types_test
{

const lube::Types& registry()
{
    return lube::Types::getInstance();
}

TEST (Types, HoldsTheThirtyOneBuiltInTypesInIdentifierOrder)
{
    ASSERT_EQ (registry().getNumTypes().getValue(), 31);

    for (int64_t i = 0; i < 31; ++i)
    {
        SCOPED_TRACE (i);
        const auto* type = registry().getType (lube::Index (i));
        ASSERT_NE (type, nullptr);
        EXPECT_EQ (registry().getTypeId (type).getValue(), static_cast<uint64_t> (i));
        EXPECT_EQ (registry().getTypeById (lube::Id (static_cast<uint64_t> (i))), type);
        EXPECT_EQ (registry().findType (registry().getTypeName (type)), type);
    }

    EXPECT_EQ (registry().getType (lube::Index (31)), nullptr);
    EXPECT_EQ (registry().getType (lube::Index (-1)), nullptr);
}

TEST (Types, FindsTypesByExactNameAndIdentifier)
{
    EXPECT_EQ (registry().findType ("String"), &lube::StringType::getInstance());
    EXPECT_EQ (registry().findType ("string"), nullptr);
    EXPECT_EQ (registry().getTypeNameById (lube::Id (13)), "Id");
    EXPECT_EQ (registry().getTypeIdByName ("Bytes").getValue(), 23u);
    EXPECT_EQ (registry().getTypeIdByName ("Nothing").getValue(), 0u);
    EXPECT_EQ (registry().getTypeById (lube::Id (23)), &lube::BytesType::getInstance());
    EXPECT_EQ (registry().getTypeName (&lube::UndefinedType::getInstance()), "void");
    EXPECT_EQ (registry().getTypeNameById (lube::Id (99)), "");
}

TEST (Types, LeavesTheUnregisteredTypesWithoutNameOrIdentifier)
{
    EXPECT_EQ (registry().getTypeId (nullptr).getValue(), 0u);
    EXPECT_EQ (registry().getTypeId (&lube::PrettyBoolSelectorType::getInstance()).getValue(), 0u);
    EXPECT_EQ (registry().getTypeName (&lube::PrettyBoolSelectorType::getInstance()), "");
    EXPECT_EQ (registry().getTypeName (&lube::DateAndTimeType::getInstance()), "");
}

TEST (Types, UndefinedTypePrintsAQuestionMarkAndNeverParses)
{
    const auto& undefined = lube::UndefinedType::getInstance();
    lube::ValueData data (int32_t (5));

    EXPECT_EQ (undefined.toString (data), "?");
    EXPECT_EQ (undefined.prettyPrint (data), "?");

    lube::ValueData copy (int32_t (7));
    undefined.copyData (data, copy);
    EXPECT_TRUE (copy.isVoid());

    lube::StringTextSource source ("true");
    lube::TokenStream tokens (source, lube::ValueScanner::getInstance());
    EXPECT_FALSE (undefined.parse (data, tokens));
    EXPECT_EQ (tokens.lookAhead (1), lube::ValueScanner::True);
}

TEST (Types, ATypeThatOverridesNothingOfAGroupAnswersTheDefaults)
{
    // The stream type overrides only copying and releasing.
    const lube::Type& type = lube::InputStreamType::getInstance();
    lube::ValueData data;

    EXPECT_FALSE (type.isObservable());
    EXPECT_FALSE (type.isComposite (data));
    EXPECT_EQ (type.asComposite (data), nullptr);
    EXPECT_EQ (type.cloneData (data), nullptr);
    EXPECT_FALSE (type.isComparable (data));
    EXPECT_FALSE (type.canCompare (data, data));
    EXPECT_EQ (type.compare (data, data), 0);
    EXPECT_FALSE (type.isEditable (data));
    EXPECT_EQ (type.createEditor (data), nullptr);
    EXPECT_FALSE (type.isEnumerable (data));
    EXPECT_EQ (type.getNumChoices (data).getValue(), 0);
    EXPECT_FALSE (type.isLogic (data));
    EXPECT_FALSE (type.getLogic (data));
    EXPECT_FALSE (type.isNumeric (data));
    EXPECT_EQ (type.getNumber (data), 0.0);
    EXPECT_FALSE (type.setNumber (data, 3.0));
    EXPECT_FALSE (static_cast<bool> (type.createNumberFormatter (data)));
    EXPECT_FALSE (type.isPresentable (data));
    EXPECT_FALSE (type.isPrettyPrintable (data));
    EXPECT_EQ (type.prettyPrint (data), "");
    EXPECT_FALSE (type.isClassifiable (data));
    EXPECT_FALSE (type.isSearchable (data));
    EXPECT_FALSE (type.isSerializable (data));
    EXPECT_EQ (type.toString (data), "");
    EXPECT_FALSE (type.isStorable (data));
    EXPECT_FALSE (type.isVariable (data));
    EXPECT_EQ (type.getTypeNote(), "");
    EXPECT_TRUE (data.isVoid());

    lube::Range<double> range (lube::Range<double>::getUnitRange());
    type.getRange (data, range);
    EXPECT_EQ (range.toString(), "[0, 1]");
}

} // namespace types_test
