/*
 * Appends a path only when inserting it into the set succeeds, which keeps array and set holding
 * the same paths.
 */
#include "engine/import/ImportPathList.h"

namespace torvane_engine
{

bool ImportPathList::add (const juce::String& path)
{
    if (!members.insert (path).second)
        return false;

    paths.add (path);
    return true;
}

void ImportPathList::clear()
{
    paths.clear();
    members.clear();
}

} // namespace torvane_engine
