#include "librarywindows/StoreRegistration.h"

#include "librarywindows/StoreComponent.h"
#include "librarywindows/StoreDialogWindow.h"
#include "librarywindows/StorePackVideoList.h"

#include "engine/session/StoreWindowHook.h"

namespace torvane_engine
{

void registerStoreWindow (const StoreServices& services)
{
    StoreWindowHook::setWindowFactory (
        [services]() -> std::unique_ptr<StoreWindowHook::Window>
        {
            juce::DialogWindow::LaunchOptions options;
            StoreDialogWindow::fillLaunchOptions (options, services);
            return std::make_unique<StoreDialogWindow> (options, services);
        });

    StoreWindowHook::setPackListFactory (
        [services] (juce::Component& storePanel) -> std::unique_ptr<juce::Component>
        {
            auto* panel = dynamic_cast<StoreComponent*> (&storePanel);
            return std::make_unique<torvane_engine_video::StorePackVideoList> (
                panel, panel != nullptr ? panel->getServices() : services);
        });
}

void unregisterStoreWindow()
{
    StoreWindowHook::hide();
    StoreWindowHook::setWindowFactory ({});
    StoreWindowHook::setPackListFactory ({});
}

} // namespace torvane_engine
