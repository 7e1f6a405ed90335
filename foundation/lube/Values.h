#pragma once

#include "foundation/lube/ClonableObject.h"
#include "foundation/lube/Serializable.h"
#include "foundation/lube/Value.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace lube
{

/** An ordered list of typed values, stored by value and copied in and out, with set-like operations on
    sorted lists. It prints as "{ 1, 2 }" and cannot be read back. The thread that owns the list. */
class Values : public Serializable, public ClonableObject
{
public:
    /** An empty list. */
    Values() = default;
    /** The values of first that second does not remove, in order; both lists are sorted, and each value
        of second removes at most one equal value of first. */
    Values (const Values& first, const Values& second);
    /** Copies of every value; no listeners. */
    Values (const Values& other);
    ~Values() override;

    /** "{}" when empty, else "{ " and the values' text forms separated by ", " and " }". */
    juce::String toString() const override;
    /** A list cannot be read from text: false. */
    bool parse (TokenStream& tokens) override;
    /** A new list of copies, owned by the caller. */
    [[nodiscard]] Values* clone() const override;

    /** The number of values. */
    int size() const noexcept { return static_cast<int> (items.size()); }
    /** The value at the index, or the shared undefined value out of range. */
    const Value& get (int index) const noexcept;
    /** Whether 0 <= index < size. */
    bool isValidIndex (int index) const noexcept { return index >= 0 && index < size(); }
    /** Replaces the value at a valid index; false and nothing changed otherwise. */
    bool set (int index, const Value& value);
    /** Appends a copy; true. */
    bool add (const Value& value);
    /** Inserts a copy before the first value; true. */
    bool insertAtStart (const Value& value);
    /** Removes every value; true. */
    bool clear();
    /** Sorts by the value order (not stable). */
    void sort();
    /** Keeps the first of every run of neighbouring equal values. */
    void removeDuplicates();
    /** Whether an equal value is in the list. */
    bool contains (const Value& value) const;
    /** The index of the first equal value, or -1. */
    int indexOf (const Value& value) const;

private:
    std::vector<Value> items;

    JUCE_LEAK_DETECTOR (Values)
};

} // namespace lube
