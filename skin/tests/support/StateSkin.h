#pragma once

#include "skin/tests/support/ActionRig.h"
#include "skin/tests/support/WidgetSkins.h"

#include "skin/layout/LayoutManager.h"
#include "skin/layout/SkinManager.h"

namespace skin_testing
{

/** The rig's manager over a layout manager showing the body, with its widgets bound to the kind controls. */
struct StateSkin
{
    /** On screen, the host is a window of its own at (100, 100) before the skin loads. */
    explicit StateSkin (const juce::String& body, bool onScreen = false)
    {
        auto owned = std::make_unique<ColourImageSkinSource> (std::map<juce::String, juce::String>{
            {"manifest.xml", "<application/>"},
            {"application.xml",
             "<application><head><style><page width=\"300\" height=\"100\"/></style></head>"
             "<body class=\"page\">" +
                 body + "</body></application>"}});
        source = owned.get();
        maquillage::SkinManager::getInstance()->setDefaultSkinSource (std::move (owned));

        maquillage::GuiActionManager::setInstance (rig.actions.get());
        manager.setAliasTranslator (&rig.aliases);
        host.setBounds (0, 0, 300, 100);
        if (onScreen)
        {
            host.setTopLeftPosition (100, 100);
            host.addToDesktop (0);
            host.setVisible (true);
        }
        manager.initialise (&host, nullptr, -1, -1, false, true);
        loaded = manager.loadSkin (source, -1, true, true, true, nullptr);
        rig.actions->setAliasTranslator (&rig.aliases);
        rig.settle();
    }

    ~StateSkin()
    {
        manager.clear (true, true, true, false);
        manager.setAliasTranslator (nullptr);
        maquillage::LayoutManager::deleteInstance();
        maquillage::GuiActionManager::setInstance (nullptr);
    }

    template <typename T> T* widget (const juce::String& id)
    {
        auto nodes = manager.getComponentsByName (id);
        return nodes.isEmpty() ? nullptr : dynamic_cast<T*> (nodes[0]->getComponent());
    }

    ActionRig rig;
    ColourImageSkinSource* source = nullptr;
    juce::Component host;
    maquillage::LayoutManager& manager = *maquillage::LayoutManager::getInstance();
    int loaded = -1;
};
} // namespace skin_testing
