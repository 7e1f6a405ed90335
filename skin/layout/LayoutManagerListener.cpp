/*
 * Ties a listener's registration to its lifetime: with the flag set, construction adds it to the
 * manager, making one if needed, and destruction removes it only while a manager still exists.
 */
#include "skin/layout/LayoutManagerListener.h"

#include "skin/layout/LayoutManager.h"

namespace maquillage
{

LayoutManagerListener::LayoutManagerListener (bool shouldRegister) : autoRegister (shouldRegister)
{
    if (autoRegister)
        if (auto* manager = LayoutManager::getInstance())
            manager->addListener (this);
}

LayoutManagerListener::~LayoutManagerListener()
{
    if (autoRegister)
        if (auto* manager = LayoutManager::getInstanceWithoutCreating())
            manager->removeListener (this);
}

} // namespace maquillage
