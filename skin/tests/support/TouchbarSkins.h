#pragma once

#include "skin/tests/support/ActionRig.h"
#include "skin/tests/support/WidgetSkins.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"
#include "skin/touchbar/TouchbarManager.h"
#include "skin/tree/LayoutComponent.h"

#include "control/ControlState.h"

#include "foundation/tests/support/TestSupport.h"

#include <functional>
#include <utility>
#include <vector>

namespace skin_testing
{

/** The program's layout manager with the action rig's manager (scripts recorded, commands on the kind
    controls "logic", "normal", "integer", "real", "string" under their names), and a skin whose head
    declares the touch bar documents in the given order. The host window has a peer from the start unless
    told otherwise. Message thread. */
struct TouchbarSkin
{
    using Documents = std::vector<std::pair<juce::String, juce::String>>;

    explicit TouchbarSkin (const Documents& documents, const juce::String& styles = {}, bool shown = true,
                           const juce::String& body = {},
                           const std::function<void (maquillage::LayoutManager&)>& beforeLoading = {})
        : owned (new ColourImageSkinSource (files (documents, styles, body)))
    {
        source = owned.get();
        maquillage::SkinManager::getInstance()->setDefaultSkinSource (std::move (owned));
        maquillage::DeveloperConsole::getInstance()->setAutoShow (false);

        maquillage::GuiActionManager::setInstance (rig.actions.get());
        manager.setAliasTranslator (&rig.aliases);
        manager.animationsEnabled = false;
        host.setBounds (0, 0, 300, 100);

        if (shown)
            show();

        manager.initialise (&host, nullptr, -1, -1, false, true);

        if (beforeLoading)
            beforeLoading (manager);

        loaded = manager.loadSkin (source, -1, true, true, true, nullptr);
        rig.actions->setAliasTranslator (&rig.aliases);
        rig.settle();
    }

    /** The skin's files: the manifest, the application document and the touch bar documents. */
    static std::map<juce::String, juce::String> files (const Documents& documents, const juce::String& styles,
                                                       const juce::String& body)
    {
        std::map<juce::String, juce::String> texts;
        juce::String head = "<style><page width=\"300\" height=\"100\"/>" + styles + "</style>";
        texts["manifest.xml"] = "<application/>";

        for (auto& [name, text] : documents)
        {
            head << "<touchbar source=\"" << name << "\"/>";
            texts[name] = text;
        }

        texts["application.xml"] =
            "<application><head>" + head + "</head><body class=\"page\">" + body + "</body></application>";
        return texts;
    }

    ~TouchbarSkin()
    {
        manager.clear (true, true, true, false);
        manager.setAliasTranslator (nullptr);
        maquillage::LayoutManager::deleteInstance();
        maquillage::GuiActionManager::setInstance (nullptr);
    }

    /** Puts the host on the desktop, visible: it gets its peer. */
    void show()
    {
        host.addToDesktop (0);
        host.setVisible (true);
    }

    maquillage::TouchbarManager& bars() { return *manager.getTouchbarManager(); }

    maquillage::Touchbar* bar (const juce::String& name) { return bars().findTouchbar (name); }

    /** The window of the host's peer, made when needed. */
    maquillage::headless::Window* window() { return maquillage::headless::Window::of (host.getPeer(), true); }

    /** The native item the bar gives for the identifier, or null. */
    static maquillage::headless::Item* item (maquillage::Touchbar* bar, const juce::String& id)
    {
        auto* delegate = bar != nullptr ? bar->getDelegate() : nullptr;
        auto* native = bar != nullptr ? bar->makeTouchBar() : nullptr;
        return delegate != nullptr && native != nullptr ? delegate->makeItemForIdentifier (*native, id)
                                                        : nullptr;
    }

    /** The view of the bar's item of the identifier as T, or null. */
    template <typename T> static T* view (maquillage::Touchbar* bar, const juce::String& id)
    {
        auto* custom = dynamic_cast<maquillage::headless::CustomItem*> (item (bar, id));
        return custom != nullptr ? dynamic_cast<T*> (custom->view.get()) : nullptr;
    }

    /** The first node registered under the id, or null. */
    maquillage::LayoutComponent* node (const juce::String& id)
    {
        auto nodes = manager.getComponentsById (id);
        return nodes.isEmpty() ? nullptr : nodes[0];
    }

    /** Posts a state of a kind control, as the engine would, and waits until it was delivered. */
    void post (const char* name, const control::ControlValue& value)
    {
        rig.centre.postState (
            control::ControlState (KindControls::address (KindControls::idOf (name)), value));
        rig.settle();
    }

    ActionRig rig;
    std::unique_ptr<ColourImageSkinSource> owned;
    ColourImageSkinSource* source = nullptr;
    juce::Component host;
    maquillage::LayoutManager& manager = *maquillage::LayoutManager::getInstance();
    int loaded = -1;
};

} // namespace skin_testing
