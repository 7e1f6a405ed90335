#pragma once

#include "foundation/lube/EmptyType.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <type_traits>

namespace lube
{

/** A type whose data is one inline payload of kind T (bool or a number) in ValueData. Copying copies the
    payload; releasing makes the data void. Any thread, as for lube::Type. */
template <typename T> class BuiltinType : public EmptyType
{
public:
    /** The payload read as T, whatever the tag. */
    static T read (const ValueData& data) noexcept
    {
        if constexpr (std::is_same_v<T, bool>)
            return data.getBool();
        else if constexpr (std::is_same_v<T, uint8_t>)
            return data.getUint8();
        else if constexpr (std::is_same_v<T, uint16_t>)
            return data.getUint16();
        else if constexpr (std::is_same_v<T, uint32_t>)
            return data.getUint32();
        else if constexpr (std::is_same_v<T, uint64_t>)
            return data.getUint64();
        else if constexpr (std::is_same_v<T, int8_t>)
            return data.getInt8();
        else if constexpr (std::is_same_v<T, int16_t>)
            return data.getInt16();
        else if constexpr (std::is_same_v<T, int32_t>)
            return data.getInt32();
        else if constexpr (std::is_same_v<T, int64_t>)
            return data.getInt64();
        else if constexpr (std::is_same_v<T, float>)
            return data.getFloat();
        else
            return data.getDouble();
    }

    /** Stores v with T's tag. */
    static void write (ValueData& data, T v) noexcept { data = ValueData (v); }

    /** Whether the data carries T's payload kind. */
    static bool carries (const ValueData& data) noexcept
    {
        if constexpr (std::is_same_v<T, bool>)
            return data.isBool();
        else if constexpr (std::is_same_v<T, uint8_t>)
            return data.isUint8();
        else if constexpr (std::is_same_v<T, uint16_t>)
            return data.isUint16();
        else if constexpr (std::is_same_v<T, uint32_t>)
            return data.isUint32();
        else if constexpr (std::is_same_v<T, uint64_t>)
            return data.isUint64();
        else if constexpr (std::is_same_v<T, int8_t>)
            return data.isInt8();
        else if constexpr (std::is_same_v<T, int16_t>)
            return data.isInt16();
        else if constexpr (std::is_same_v<T, int32_t>)
            return data.isInt32();
        else if constexpr (std::is_same_v<T, int64_t>)
            return data.isInt64();
        else if constexpr (std::is_same_v<T, float>)
            return data.isFloat();
        else
            return data.isDouble();
    }

    /** Copies the payload. */
    void copyData (const ValueData& source, ValueData& target) const override { target = source; }
    /** Makes the data void; an inline payload owns nothing. */
    void releaseData (ValueData& data) const override { data.clear(); }

protected:
    BuiltinType() = default;
};

} // namespace lube
