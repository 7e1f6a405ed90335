#include "foundation/lube/ValueData.h"

#include <gtest/gtest.h>

#include <memory>

TEST (ValueData, DefaultAndClearedDataIsVoidWithNoAddress)
{
    lube::ValueData data;
    EXPECT_TRUE (data.isVoid());
    EXPECT_FALSE (data.isSet());
    EXPECT_EQ (data.getData(), nullptr);

    data.setInt32 (4);
    EXPECT_TRUE (data.isSet());
    data.clear();
    EXPECT_TRUE (data.isVoid());
    EXPECT_EQ (data.getData(), nullptr);
}

TEST (ValueData, EachKindSetsItsOwnTag)
{
    struct Case
    {
        const char* name;
        lube::ValueData data;
        bool (lube::ValueData::*test)() const;
    };
    int object = 0;
    const Case cases[] = {
        {"custom", lube::ValueData (static_cast<void*> (&object)), &lube::ValueData::isCustomData},
        {"bool", lube::ValueData (true), &lube::ValueData::isBool},
        {"uint8", lube::ValueData (uint8_t (1)), &lube::ValueData::isUint8},
        {"uint16", lube::ValueData (uint16_t (1)), &lube::ValueData::isUint16},
        {"uint32", lube::ValueData (uint32_t (1)), &lube::ValueData::isUint32},
        {"uint64", lube::ValueData (uint64_t (1)), &lube::ValueData::isUint64},
        {"int8", lube::ValueData (int8_t (1)), &lube::ValueData::isInt8},
        {"int16", lube::ValueData (int16_t (1)), &lube::ValueData::isInt16},
        {"int32", lube::ValueData (int32_t (1)), &lube::ValueData::isInt32},
        {"int64", lube::ValueData (int64_t (1)), &lube::ValueData::isInt64},
        {"float", lube::ValueData (1.0f), &lube::ValueData::isFloat},
        {"double", lube::ValueData (1.0), &lube::ValueData::isDouble},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_TRUE (c.data.isSet());
        for (const auto& other : cases)
            EXPECT_EQ ((c.data.*other.test)(), &other == &c) << other.name;
    }
}

TEST (ValueData, SettingAnotherKindReplacesTheTagAndNarrowPayloadsReadAtTheirWidth)
{
    lube::ValueData data (1.5);
    data.setBool (true);
    EXPECT_TRUE (data.isBool());
    EXPECT_FALSE (data.isDouble());
    EXPECT_TRUE (data.getBool());

    data.setUint8 (0xff);
    EXPECT_EQ (data.getInt8(), -1);
    EXPECT_EQ (data.getUint8(), 255);

    data.setInt16 (-2);
    EXPECT_EQ (data.getUint16(), 0xfffe);
    data.setInt64 (-1);
    data.setUint32 (7); // only the low 4 bytes are written
    EXPECT_EQ (data.getUint32(), 7u);
    EXPECT_EQ (data.getUint64(), 0xffffffff00000007ull);

    data.setFloat (0.25f);
    EXPECT_EQ (data.getFloat(), 0.25f);
    data.setDouble (-3.5);
    EXPECT_EQ (data.getDouble(), -3.5);
}

TEST (ValueData, AddressIsTheCustomPointerForCustomDataAndThePayloadOtherwise)
{
    auto object = std::make_unique<int> (42);
    lube::ValueData custom (static_cast<void*> (object.get()));
    EXPECT_EQ (custom.getData(), object.get());
    EXPECT_EQ (custom.getCustomData(), object.get());

    lube::ValueData number (2.0);
    ASSERT_NE (number.getData(), nullptr);
    EXPECT_NE (number.getData(), static_cast<const void*> (&number));
    EXPECT_EQ (*static_cast<const double*> (number.getData()), 2.0);
    *static_cast<double*> (number.getData()) = 3.0;
    EXPECT_EQ (number.getDouble(), 3.0);
}

TEST (ValueData, CopiesSwapsAndClearsNeverTouchCustomData)
{
    auto object = std::make_unique<int> (42);
    {
        lube::ValueData custom (static_cast<void*> (object.get()));
        lube::ValueData copy (custom);
        lube::ValueData other (int32_t (5));
        other.swap (copy);
        EXPECT_EQ (other.getCustomData(), object.get());
        EXPECT_EQ (copy.getInt32(), 5);
        custom.clear();
    }
    EXPECT_EQ (*object, 42); // still alive and unchanged
}
