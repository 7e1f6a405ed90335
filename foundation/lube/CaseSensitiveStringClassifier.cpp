/*
 * Keeps each text form once in an ordered set and copies the set into a separate list whenever the
 * classes are asked for, so that list follows later changes only at the next getClasses.
 */
#include "foundation/lube/CaseSensitiveStringClassifier.h"

#include "foundation/lube/Value.h"

namespace lube
{

CaseSensitiveStringClassifier::CaseSensitiveStringClassifier() = default;
CaseSensitiveStringClassifier::~CaseSensitiveStringClassifier() = default;

void CaseSensitiveStringClassifier::classify (const Value& value)
{
    classes.insert (value.toString());
}

const Values& CaseSensitiveStringClassifier::getClasses()
{
    classList.clear();
    for (const auto& text : classes)
        classList.add (Value (text));
    return classList;
}

int CaseSensitiveStringClassifier::setClasses (const Values& values)
{
    classes.clear();
    for (int i = 0; i < values.size(); ++i)
        classes.insert (values.get (i).toString());
    // Duplicates count here although the set merges them: "a", "a", "B" answers 3 and leaves two
    // classes.
    return values.size();
}

bool CaseSensitiveStringClassifier::contains (const Value& value) const
{
    return classes.count (value.toString()) > 0;
}

} // namespace lube
