/*
 * Keeps a list of named bars read from XML texts. Texts that arrive before there is a peer wait in
 * order, and setPeer loads them once one is set.
 */
#include "skin/widgets/TouchbarManager.h"

#include "skin/layout/SkinDocumentParser.h"

namespace maquillage
{

void TouchbarManager::loadTouchbar (const juce::String& text)
{
    if (peer == nullptr)
    {
        waiting.add (text);
        return;
    }

    // A document names its bars by their "name" attributes; one that does not parse has been logged.
    if (auto root = SkinDocumentParser::parseAndLog (text, "Touchbar"))
    {
        // A named root counts as a bar itself and comes before its "touchbar" children.
        if (root->hasAttribute ("name"))
            bars.add ({root->getStringAttribute ("name"), root->getBoolAttribute ("active")});

        for (auto* child : root->getChildWithTagNameIterator ("touchbar"))
            bars.add ({child->getStringAttribute ("name"), child->getBoolAttribute ("active")});
    }
}

void TouchbarManager::setPeer (juce::ComponentPeer* newPeer)
{
    peer = newPeer;

    if (peer == nullptr)
        return;

    // Copied and cleared first, so a later setPeer does not load the same texts again.
    const auto texts = waiting;
    waiting.clear();

    for (auto& text : texts)
        loadTouchbar (text);
}

juce::String TouchbarManager::getActiveTouchbar() const
{
    // When several bars are active, the one loaded first wins.
    for (auto& bar : bars)
        if (bar.active)
            return bar.name;

    return {};
}

void TouchbarManager::setActiveTouchbar (const juce::String& name)
{
    for (auto& bar : bars)
        if (bar.name == name)
            bar.active = true;
}

} // namespace maquillage
