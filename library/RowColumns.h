#pragma once

// The column tables of the row classes. Each row class lists its table's columns once, in the order its
// row is written: the column's name, the member that holds it (whose initialiser is the value of an object
// not loaded yet) and how the value is stored. Loading, saving and the setters go through that list, so a
// column is added in one line beside its member and its accessors.

#include <juce_core/juce_core.h>

#include <cmath>
#include <cstddef>
#include <tuple>
#include <type_traits>
#include <utility>

namespace samples
{

/** How a column's value is kept in its row. */
enum class ColumnStore
{
    /** As the member's kind: text, integer or number; a flag reads any non-zero value as true and is
        written as a boolean. */
    value,
    /** A flag that reads true only for 1 and is written as 1 or 0. */
    flagIsOne,
    /** Milliseconds in the member, whole seconds in the row, written truncated. */
    seconds,
    /** Milliseconds in the member, whole seconds in the row, written rounded to the nearest second. */
    roundedSeconds,
};

/** The integer that stands for "none": a NULL column reads as it, and while the member holds it the column
    is left out of the write, so the row keeps its own value. */
enum class ColumnUnset
{
    /** Every value is written. */
    never,
    /** NULL reads 0, and 0 is not written. */
    zero,
    /** NULL reads -1, and -1 is not written. */
    minusOne,
    /** NULL reads -1, and no negative value is written. */
    negative,
};

/** A column's storage beyond its name and member. */
struct ColumnOptions
{
    ColumnStore store = ColumnStore::value;
    ColumnUnset unset = ColumnUnset::never;
    /** Read from the row, never written (the object has no setter for it). */
    bool readOnly = false;
    /** A column of the video edition's table only: neither read nor written in the audio edition. */
    bool videoOnly = false;
    /** The column's name in a write when it must be quoted there (an SQL keyword); null: the name. */
    const char* writtenAs = nullptr;
};

/** One column of a row class's table. */
template <typename Row, typename T> struct RowColumn
{
    using Member = T;

    const char* name;
    T Row::*member;
    ColumnOptions options;
};

/** A column of a row class's table (for the row class's static columns()). */
template <typename Row, typename T>
constexpr RowColumn<Row, T> column (const char* name, T Row::*member, ColumnOptions options = {})
{
    return {name, member, options};
}

namespace row_columns
{
    /** The row class and the member type of a pointer to a member. */
    template <typename> struct MemberPointer;
    template <typename Row, typename T> struct MemberPointer<T Row::*>
    {
        using RowType = Row;
        using Type = T;
    };

    /** The row class of the member. */
    template <auto member> using RowOf = typename MemberPointer<decltype (member)>::RowType;
    /** The type of the member. */
    template <auto member> using TypeOf = typename MemberPointer<decltype (member)>::Type;

    /** Calls the function with each column of the row class's table, in its order. */
    template <typename Row, typename Function> void forEach (Function&& function)
    {
        static constexpr auto table = Row::columns();
        std::apply ([&function] (const auto&... columns) { (function (columns), ...); }, table);
    }

    /** True when the row class's table has columns of the video edition only. */
    template <typename Row> consteval bool hasVideoColumns()
    {
        constexpr auto table = Row::columns();
        return std::apply ([] (const auto&... columns) { return (columns.options.videoOnly || ...); }, table);
    }

    /** The position of the member's column in its row class's table; the table's size when it has none. */
    template <auto member> consteval std::size_t indexOf()
    {
        constexpr auto table = RowOf<member>::columns();
        return [&table]<std::size_t... i> (std::index_sequence<i...>)
        {
            std::size_t found = sizeof...(i);
            const auto check = [&found] (std::size_t index, const auto& c)
            {
                if constexpr (std::is_same_v<decltype (c.member), decltype (member)>)
                    if (c.member == member && found == sizeof...(i))
                        found = index;
            };
            (check (i, std::get<i> (table)), ...);
            return found;
        }
        (std::make_index_sequence<std::tuple_size_v<decltype (table)>>{});
    }

    /** A member's value read from its column's value. */
    template <typename T> T read (const juce::var& value, const ColumnOptions& options)
    {
        if constexpr (std::is_same_v<T, juce::String>)
            return value.toString();
        else if constexpr (std::is_same_v<T, bool>)
        {
            const auto stored = static_cast<juce::int64> (value);
            return options.store == ColumnStore::flagIsOne ? stored == 1 : stored != 0;
        }
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T> (static_cast<double> (value));
        else
        {
            if (value.isVoid() &&
                (options.unset == ColumnUnset::minusOne || options.unset == ColumnUnset::negative))
                return T (-1);
            const auto stored = static_cast<juce::int64> (value);
            const auto inSeconds =
                options.store == ColumnStore::seconds || options.store == ColumnStore::roundedSeconds;
            return static_cast<T> (inSeconds ? stored * 1000 : stored);
        }
    }

    /** True when the member's value goes into the row's write. */
    template <typename T> bool isWritten (const T& value, const ColumnOptions& options)
    {
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>)
        {
            switch (options.unset)
            {
            case ColumnUnset::zero:
                return value != 0;
            case ColumnUnset::minusOne:
                return value != -1;
            case ColumnUnset::negative:
                return value >= 0;
            case ColumnUnset::never:
                break;
            }
        }
        return true;
    }

    /** A member's value as its column's value. */
    template <typename T> juce::var write (const T& value, const ColumnOptions& options)
    {
        if constexpr (std::is_same_v<T, bool>)
            return options.store == ColumnStore::flagIsOne ? juce::var (value ? 1 : 0) : juce::var (value);
        else if constexpr (std::is_same_v<T, float>)
            return static_cast<double> (value);
        else if constexpr (std::is_same_v<T, juce::int64>)
        {
            if (options.store == ColumnStore::seconds)
                return value / 1000;
            if (options.store == ColumnStore::roundedSeconds)
                return static_cast<juce::int64> (std::llround (static_cast<double> (value) / 1000.0));
            return value;
        }
        else
            return value;
    }
} // namespace row_columns

} // namespace samples
