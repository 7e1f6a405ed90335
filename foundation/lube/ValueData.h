#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstring>

namespace lube
{

/** The tagged storage under every typed value: a 32-bit tag naming the payload's kind and 8 payload bytes.
    A narrower payload sits at its own width at the start of the field. Custom data is a pointer that the
    value's type owns: this class never creates, copies or destroys what it points to. The getters do not
    check the tag; a caller reads the kind it wrote. A plain value: no allocation, no lock. */
class ValueData
{
public:
    /** The payload kinds, by tag. */
    enum Tag : int32_t
    {
        voidTag = 0,
        customDataTag = 1,
        boolTag = 2,
        uint8Tag = 3,
        uint16Tag = 4,
        uint32Tag = 5,
        uint64Tag = 6,
        int8Tag = 7,
        int16Tag = 8,
        int32Tag = 9,
        int64Tag = 10,
        floatTag = 11,
        doubleTag = 12
    };

    /** Void data. Any thread. */
    ValueData() noexcept = default;

    /** Data of the argument's kind. Any thread. */
    explicit ValueData (bool v) noexcept { setBool (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (uint8_t v) noexcept { setUint8 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (uint16_t v) noexcept { setUint16 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (uint32_t v) noexcept { setUint32 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (uint64_t v) noexcept { setUint64 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (int8_t v) noexcept { setInt8 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (int16_t v) noexcept { setInt16 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (int32_t v) noexcept { setInt32 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (int64_t v) noexcept { setInt64 (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (float v) noexcept { setFloat (v); }
    /** Data of the argument's kind. Any thread. */
    explicit ValueData (double v) noexcept { setDouble (v); }
    /** Custom data pointing at an object the value's type owns. Any thread. */
    explicit ValueData (void* customData) noexcept { setCustomData (customData); }

    /** Copies the tag and all 8 payload bytes. Any thread. */
    ValueData (const ValueData&) noexcept = default;
    /** Copies the tag and all 8 payload bytes. Any thread. */
    ValueData& operator= (const ValueData&) noexcept = default;

    /** Makes the data void; the payload, and any object it points to, is left alone. Any thread. */
    void clear() noexcept { tag = voidTag; }

    /** Exchanges tag and payload with the other data. Any thread. */
    void swap (ValueData& other) noexcept
    {
        std::swap (tag, other.tag);
        std::swap (payload, other.payload);
    }

    /** True for tag 0. Any thread. */
    bool isVoid() const noexcept { return tag == voidTag; }
    /** True for any tag but 0. Any thread. */
    bool isSet() const noexcept { return tag != voidTag; }

    // clang-format off
    /** True when the tag names that kind. Any thread. */
    bool isCustomData() const noexcept { return tag == customDataTag; }
    /** True when the tag names that kind. Any thread. */
    bool isBool() const noexcept { return tag == boolTag; }
    /** True when the tag names that kind. Any thread. */
    bool isUint8() const noexcept { return tag == uint8Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isUint16() const noexcept { return tag == uint16Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isUint32() const noexcept { return tag == uint32Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isUint64() const noexcept { return tag == uint64Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isInt8() const noexcept { return tag == int8Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isInt16() const noexcept { return tag == int16Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isInt32() const noexcept { return tag == int32Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isInt64() const noexcept { return tag == int64Tag; }
    /** True when the tag names that kind. Any thread. */
    bool isFloat() const noexcept { return tag == floatTag; }
    /** True when the tag names that kind. Any thread. */
    bool isDouble() const noexcept { return tag == doubleTag; }

    /** The payload read at that kind's width, whatever the tag. Any thread. */
    bool getBool() const noexcept { return read<uint8_t>() != 0; }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    uint8_t getUint8() const noexcept { return read<uint8_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    uint16_t getUint16() const noexcept { return read<uint16_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    uint32_t getUint32() const noexcept { return read<uint32_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    uint64_t getUint64() const noexcept { return read<uint64_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    int8_t getInt8() const noexcept { return read<int8_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    int16_t getInt16() const noexcept { return read<int16_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    int32_t getInt32() const noexcept { return read<int32_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    int64_t getInt64() const noexcept { return read<int64_t>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    float getFloat() const noexcept { return read<float>(); }
    /** The payload read at that kind's width, whatever the tag. Any thread. */
    double getDouble() const noexcept { return read<double>(); }
    /** The stored custom-data pointer, whatever the tag. Any thread. */
    void* getCustomData() const noexcept { return read<void*>(); }

    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setBool (bool v) noexcept { write (boolTag, static_cast<uint8_t> (v ? 1 : 0)); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setUint8 (uint8_t v) noexcept { write (uint8Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setUint16 (uint16_t v) noexcept { write (uint16Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setUint32 (uint32_t v) noexcept { write (uint32Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setUint64 (uint64_t v) noexcept { write (uint64Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setInt8 (int8_t v) noexcept { write (int8Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setInt16 (int16_t v) noexcept { write (int16Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setInt32 (int32_t v) noexcept { write (int32Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setInt64 (int64_t v) noexcept { write (int64Tag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setFloat (float v) noexcept { write (floatTag, v); }
    /** Sets the tag to that kind and stores the payload at its width. Any thread. */
    void setDouble (double v) noexcept { write (doubleTag, v); }
    /** Sets the tag to custom data and stores the pointer. Any thread. */
    void setCustomData (void* v) noexcept { write (customDataTag, v); }
    // clang-format on

    /** Where the value lives: null for void, the stored pointer for custom data, else the payload field
        itself. Any thread. */
    const void* getData() const noexcept
    {
        return tag == voidTag ? nullptr : (tag == customDataTag ? getCustomData() : payload);
    }

    /** Where the value lives, for writing (see the const form). Any thread. */
    void* getData() noexcept { return const_cast<void*> (static_cast<const ValueData*> (this)->getData()); }

private:
    int32_t tag = voidTag;
    alignas (8) unsigned char payload[8] = {};

    template <typename T> T read() const noexcept
    {
        static_assert (sizeof (T) <= sizeof (payload));
        T v;
        std::memcpy (&v, payload, sizeof (T));
        return v;
    }

    template <typename T> void write (Tag newTag, T v) noexcept
    {
        static_assert (sizeof (T) <= sizeof (payload));
        tag = newTag;
        std::memcpy (payload, &v, sizeof (T));
    }

    JUCE_LEAK_DETECTOR (ValueData)
};

} // namespace lube
