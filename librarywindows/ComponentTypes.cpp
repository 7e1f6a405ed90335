/*
 * Adds the two column browser types to the component factory of the shared layout manager, which a
 * skin's components are built from.
 */
#include "librarywindows/ComponentTypes.h"

#include "librarywindows/DatabaseColumnNavigationComponent.h"
#include "librarywindows/FilesColumnNavigationComponent.h"

#include "skin/layout/LayoutManager.h"

namespace samples
{

namespace
{
    template <typename Browser> void registerBrowser (maquillage::LayoutComponentFactory& factory)
    {
        factory.registerComponentType<Browser>();
    }
} // namespace

void registerComponentTypes()
{
    auto* manager = maquillage::LayoutManager::getInstance();

    // Without a manager there is no factory to register with, so the call ends with no effect.
    if (manager == nullptr)
        return;

    auto& factory = manager->getComponentFactory();
    registerBrowser<DatabaseColumnNavigationComponent> (factory);
    registerBrowser<FilesColumnNavigationComponent> (factory);
}

void unregisterComponentTypes() {}

} // namespace samples
