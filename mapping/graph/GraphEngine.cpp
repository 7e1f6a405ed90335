/*
 * Builds shared helpers on the engine's virtual calls, so an engine that counts, inserts and
 * removes children gets appending and clearing from them.
 */
#include "mapping/graph/GraphEngine.h"

#include "mapping/graph/GraphPlugin.h"

namespace graph_plugin
{

bool GraphEngine::appendChild (const lube::Id& parentId, const lube::Id& childId)
{
    // The count is the index just past the last child: 3 with three children.
    int index = getNumChildren (parentId);
    return insertChild (parentId, childId, &index);
}

const char* GraphEngine::getPluginName() const
{
    return plugin != nullptr ? plugin->getName() : "";
}

const PortDescriptionList& GraphEngine::getPortDescriptions (const lube::Id& id)
{
    portDescriptions.clear();
    describePorts (id, portDescriptions);
    return portDescriptions;
}

void GraphEngine::removeAllChildren (const lube::Id& parentId)
{
    const auto count = getNumChildren (parentId);
    for (int i = 0; i < count; ++i)
    {
        int index = 0;
        removeChild (parentId, &index);
    }
}

} // namespace graph_plugin
