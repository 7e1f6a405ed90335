/*
 * Keeps values in one vector and offers editing, searching, printing and set-like operations on
 * it. The subtracting constructor and removeDuplicates rely on equal values lying together, so
 * sort comes before either. An index out of range changes nothing and is answered with the
 * undefined value or false.
 */
#include "foundation/lube/Values.h"

#include <algorithm>

namespace lube
{

Values::Values (const Values& first, const Values& second)
{
    // j only moves forward, so both sorted lists are walked once. Taking {2} from {1, 2, 2, 3}
    // leaves {1, 2, 3}: the first 2 uses up the one in second.
    size_t j = 0;
    for (auto& value : first.items)
    {
        while (j < second.items.size() && second.items[j] < value)
            ++j;

        if (j < second.items.size() && second.items[j] == value)
            ++j;
        else
            items.push_back (value);
    }
}

// The bases are built afresh rather than copied, so only the items carry over.
Values::Values (const Values& other) : Object(), Serializable(), ClonableObject(), items (other.items) {}

Values::~Values() = default;

juce::String Values::toString() const
{
    if (items.empty())
        return "{}";

    juce::String text ("{ ");
    for (size_t i = 0; i < items.size(); ++i)
        text << (i > 0 ? ", " : "") << items[i].toString();
    return text + " }";
}

bool Values::parse (TokenStream&)
{
    return false;
}

Values* Values::clone() const
{
    return new Values (*this);
}

const Value& Values::get (int index) const noexcept
{
    return isValidIndex (index) ? items[static_cast<size_t> (index)] : Value::getUndefinedValue();
}

bool Values::set (int index, const Value& value)
{
    if (!isValidIndex (index))
        return false;

    items[static_cast<size_t> (index)] = value;
    return true;
}

bool Values::add (const Value& value)
{
    items.push_back (value);
    return true;
}

bool Values::insertAtStart (const Value& value)
{
    items.insert (items.begin(), value);
    return true;
}

bool Values::clear()
{
    items.clear();
    return true;
}

void Values::sort()
{
    // Merge-based: a not-a-number makes the order inconsistent, which must not take the sort out of bounds.
    std::stable_sort (items.begin(), items.end(), [] (const Value& a, const Value& b) { return a < b; });
}

void Values::removeDuplicates()
{
    // std::unique moves the kept values forward and erase drops the tail: {1, 1, 2} becomes {1,
    // 2}, but {1, 2, 1} stays.
    items.erase (
        std::unique (items.begin(), items.end(), [] (const Value& a, const Value& b) { return a == b; }),
        items.end());
}

bool Values::contains (const Value& value) const
{
    return indexOf (value) >= 0;
}

int Values::indexOf (const Value& value) const
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == value)
            return static_cast<int> (i);
    return -1;
}

} // namespace lube
