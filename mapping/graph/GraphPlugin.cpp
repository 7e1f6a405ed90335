/*
 * Empties the plugin's one class-name list before each refill, because listClassNames appends.
 */
#include "mapping/graph/GraphPlugin.h"

namespace graph_plugin
{

const ClassNameList& GraphPlugin::getClassNames()
{
    classNames->clear();
    listClassNames (*classNames);
    return *classNames;
}

} // namespace graph_plugin
