// The layout manager's start-up, internal settings, state saving, layout commands and named requests.

#include "skin/layout/LayoutManager.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/ApplicationMainWindow.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinManager.h"
#include "skin/script/V8ScriptEngine.h"
#include "skin/tools/DebugBodyProxyComponent.h"
#include "skin/tools/LayoutDebugWindow.h"

namespace maquillage
{

LayoutManager::LayoutManager()
{
    // The console comes up by itself only once asked to (setDeveloperConsolePopUp).
    setDeveloperConsolePopUp (false);
}

// Stopping first keeps the listener on one host at a time. A null host is allowed and leaves
// nothing listened to.
void LayoutManager::HostListening::listenTo (juce::Component* newHost, juce::ComponentListener* listener)
{
    stop();
    host = newHost;
    owner = listener;

    if (host != nullptr)
        host->addComponentListener (owner);
}

// A null from getComponent means there is no host to unregister from, so calling this repeatedly
// does no harm.
void LayoutManager::HostListening::stop()
{
    if (auto* listened = host.getComponent())
        listened->removeComponentListener (owner);

    host = nullptr;
}

// Sets the manager up for one of two cases. With a given host, that component is used and no
// command manager is made here. Without one, an application gets its own main window, and commands
// are registered in either case. A repeated call reuses the action, command and touch bar managers
// it finds but rebuilds the debug parts.
void LayoutManager::initialise (juce::Component* host, settings::SettingsManager* settings,
                                int internalSettingsId, int dataSourceSettingsId, bool debug, bool scripting)
{
    settingsManager = settings;

    // Without settings this call binds neither the internal store nor the data sources; the two
    // use separate ids in the same settings manager.
    if (settings != nullptr)
    {
        internalSettings->bind (settings, internalSettingsId);

        DataSourceRegistry::getInstance().setSettings (settings, dataSourceSettingsId);
    }

    if (scripting)
    {
        // An action manager that is already installed is shared and stays with its owner; only one
        // created here is owned by this object. The settings below are applied in both cases.
        if (GuiActionManager::getInstance() == nullptr)
        {
            ownedGuiActionManager = std::make_unique<GuiActionManager>();
            GuiActionManager::setInstance (ownedGuiActionManager.get());
        }

        guiActionManager = GuiActionManager::getInstance();

        // The program's scripts run on V8, unless a process-wide factory (a test's) is installed.
        guiActionManager->setDefaultEngineFactory ([] (GuiActionManager& manager)
                                                   { return std::make_unique<V8ScriptEngine> (manager); });
        guiActionManager->setSettingsManager (settings);
        guiActionManager->setAliasTranslator (aliasTranslator);
    }

    if (host != nullptr)
    {
        hostComponent = host;

        if (guiActionManager != nullptr)
            guiActionManager->setLayoutManager (this, nullptr);

        hostListening.listenTo (host, this);
    }
    else
    {
        // The plug-in has no application object and shows the body in its editor instead.
        if (juce::JUCEApplicationBase::getInstance() != nullptr && ownedHost == nullptr)
        {
            auto window = std::make_unique<ApplicationMainWindow> (juce::String(), juce::Colour (0xff000000),
                                                                   juce::DocumentWindow::allButtons);
            window->setUsingNativeTitleBar (true);
            window->setVisible (true);
            window->setResizable (true, false);
            // The raw pointer is taken before the move, since window is null afterwards; ownedHost
            // keeps the object alive.
            hostComponent = window.get();
            ownedHost = std::move (window);
            hostListening.listenTo (hostComponent, this);
        }

        if (commandManager == nullptr)
            commandManager = std::make_unique<juce::ApplicationCommandManager>();

        if (guiActionManager != nullptr)
            guiActionManager->setLayoutManager (this, commandManager.get());

        // A plug-in started without a host has no component to listen on, so its key mappings are
        // not attached here.
        if (hostComponent != nullptr)
            hostComponent->addKeyListener (commandManager->getKeyMappings());

        commandManager->setFirstCommandTarget (this);
        // Registration calls back into getAllCommands and getCommandInfo before it returns.
        commandManager->registerAllCommandsForTarget (this);
    }

    // A touch bar manager that is already set is kept, so a second initialise does not lose the
    // bars added to it.
    if (touchbarManager == nullptr)
    {
        ownedTouchbarManager = std::make_unique<TouchbarManager> (*this);
        touchbarManager = ownedTouchbarManager.get();
    }

    // The host may be on screen already, as the window made above is: it became visible before the
    // listener was attached, so no callback would announce it.
    offerPeerToTouchbars();

    // A new debug window replaces the earlier one; the old proxy goes first, as its overlay reports to it.
    auto* window = dynamic_cast<juce::ResizableWindow*> (hostComponent);

    // The window must let go of the proxy before the proxy is destroyed below. The cast gives null
    // for a host that is no resizable window, and then there is no content to clear.
    if (debugBodyProxy != nullptr && window != nullptr &&
        window->getContentComponent() == debugBodyProxy.get())
        window->clearContentComponent();

    if (debugBodyProxy != nullptr)
        debugBodyProxy->setBody (nullptr);

    debugBodyProxy.reset();
    debugWindow.reset();

    if (debug)
    {
        // The proxy receives a pointer to the debug window, so the window is built first and,
        // above, destroyed last. With debug false both stay null, which ends an earlier debug
        // mode.
        debugWindow = std::make_unique<LayoutDebugWindow> (*this, commandManager.get());
        debugBodyProxy = std::make_unique<DebugBodyProxyComponent> (debugWindow.get());
    }
}

void LayoutManager::saveState()
{
    // Only the program's manager speaks for the skin manager and the data sources; another one keeps
    // its own store.
    if (isTheInstance())
        if (auto* skins = SkinManager::getInstance())
            skins->saveParameterValues();

    // Writes the nodes that restorePersistentState collected; this step happens for every manager,
    // between the two reserved for the program's own.
    internalSettings->save (persistentComponents);

    if (isTheInstance())
        DataSourceRegistry::getInstance().saveSettings();
}

void LayoutManager::setInternalValue (const juce::String& key, const juce::String& text)
{
    internalSettings->setText (key, text);
}

juce::String LayoutManager::getInternalValue (const juce::String& key) const
{
    return internalSettings->getText (key, {});
}

std::unique_ptr<juce::XmlElement> LayoutManager::getInternalXmlValue (const juce::String& key) const
{
    return internalSettings->getXml (key);
}

// emplace keeps an existing entry, so a second request under a taken name is ignored until the
// first is unregistered.
void LayoutManager::registerRequest (Request* request)
{
    if (request != nullptr)
        requests.emplace (request->getName(), request);
}

bool LayoutManager::unregisterRequest (const juce::String& name)
{
    return requests.erase (name) > 0;
}

// False means either that no request has this name or that its handler declined; the end check
// comes first, so a missing entry is never dereferenced.
bool LayoutManager::answerRequest (const juce::String& name, const juce::String& argument)
{
    auto found = requests.find (name);
    return found != requests.end() && found->second->handleRequest (argument);
}

void LayoutManager::setDeveloperConsolePopUp (bool popUp)
{
    if (auto* console = DeveloperConsole::getInstance())
        console->setAutoShow (popUp);
}

// Needs the node's style and id to be set already, as the style decides whether state is kept and
// the id is the key it is stored under.
void LayoutManager::restorePersistentState (LayoutComponent& node)
{
    if (!node.describedStyle.persistantState.getValue())
        return;

    if (auto saved = internalSettings->getXml (node.getId().getText()))
        node.restoreState (saved.get());

    // The node is remembered even when nothing was stored yet, otherwise its state would never be
    // saved a first time. Restoring it again does not add it twice.
    persistentComponents.addIfNotAlreadyThere (&node);
}

//==================================================================================================
// Commands.

namespace
{
    struct CommandEntry
    {
        int id;
        const char* name;
        const char* category;
    };

    // Feeds both getAllCommands and getCommandInfo, while perform has its own switch: a new
    // command needs a row here and a case there.
    constexpr CommandEntry layoutCommands[] = {
        {LayoutManager::reloadLayoutAndStyleCommand, "Reload layout and style", "Layout"},
        {LayoutManager::reloadLayoutCommand, "Reload layout", "Layout"},
        {LayoutManager::reloadStyleCommand, "Reload style", "Layout"},
        {LayoutManager::openLayoutCommand, "Open layout", "Layout"},
        {LayoutManager::enableDebugTrackingCommand, "enableDebugTracking", "debug"},
        {LayoutManager::disableDebugTrackingCommand, "disableDebugTracking", "debug"},
    };
} // namespace

void LayoutManager::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (auto& entry : layoutCommands)
        commands.add (entry.id);
}

void LayoutManager::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    // The default keys belong to the developer mode of a layout debug window.
    for (auto& entry : layoutCommands)
        if (entry.id == id)
            info.setInfo (entry.name, entry.name, entry.category, 0);

    if (debugWindow == nullptr)
        return;

    if (id == reloadLayoutAndStyleCommand)
        info.addDefaultKeypress (juce::KeyPress::F5Key, juce::ModifierKeys::noModifiers);
    else if (id == openLayoutCommand)
        info.addDefaultKeypress (juce::KeyPress::F5Key, juce::ModifierKeys::ctrlModifier);
}

// The style reload sets only the first flag of reload and the layout reload only the third; the
// combined command sets both and the second as well. The return value tells JUCE whether the
// command was handled here.
bool LayoutManager::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
    case reloadLayoutAndStyleCommand:
        reload (true, true, true, -1, true);
        return true;
    case reloadLayoutCommand:
        reload (false, false, true, -1, true);
        return true;
    case reloadStyleCommand:
        reload (true, false, false, -1, true);
        return true;
    case enableDebugTrackingCommand:
    case disableDebugTrackingCommand:
        // Tracking belongs to the debug body proxy, which exists only with a layout debug window.
        if (debugBodyProxy != nullptr)
            debugBodyProxy->setDebugMode (info.commandID == enableDebugTrackingCommand);

        return true;
    default:
        return false;
    }
}

} // namespace maquillage
