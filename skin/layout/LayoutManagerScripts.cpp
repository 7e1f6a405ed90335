// The layout manager's scripts: the script pass over a head, the look-and-feel and Touch Bar documents a
// head names, the scripts met while styles and elements are read, and the script entry points.

#include "skin/layout/LayoutManager.h"

#include "skin/layout/SkinSource.h"
#include "skin/style/LookAndFeelCatalog.h"

namespace maquillage
{

// Skins read this to tell platforms apart; this program runs on Linux, and a skin's test for "osx" must
// not take the Mac branch (its keys and bars) here.
static constexpr const char* kEnvironmentPrelude = "var operating_system = 'linux';";

// Goes through the head's direct children in document order, so a script reaches the action
// manager after the ones written before it.
void LayoutManager::loadScripts (const juce::XmlElement& head, const juce::String& documentName)
{
    for (auto* child : head.getChildIterator())
    {
        if (child->isTextElement())
            continue;

        if (!child->hasTagName ("script"))
        {
            loadStyles (*child);
            continue;
        }

        // The continue also passes over loadStyles at the end of the loop, so a disabled script is
        // dropped together with everything nested in it.
        if (child->getBoolAttribute ("disabled") || !isEnabledByFeatureAttributes (*child))
            continue;

        auto text = child->getAllSubText();
        auto sourceName = documentName;

        // A source attribute replaces the inline text even when nothing can be loaded: <script
        // source="a.js">x()</script> never runs x(), and its code is handed over under the name
        // a.js. Without a current source the text becomes empty and the script is skipped below.
        if (child->hasAttribute ("source"))
        {
            sourceName = child->getStringAttribute ("source");
            text = currentSource != nullptr
                       ? currentSource->loadTextWithArguments (SkinSource::nameToUrl (sourceName))
                       : juce::String();
        }

        if (guiActionManager != nullptr && text.trim().isNotEmpty())
            guiActionManager->executeSkinScript (text, sourceName);

        // Runs whether or not the script had any text, and after that text was handed over.
        loadStyles (*child);
    }
}

// Searches the whole subtree, each parent before its children, so a lookAndFeel is found at any
// depth. One without a source, or with an empty document, adds nothing itself but its children are
// still visited.
void LayoutManager::loadLookAndFeels (const juce::XmlElement& element)
{
    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement())
            continue;

        if (child->hasTagName ("lookAndFeel") && child->hasAttribute ("source") && currentSource != nullptr)
        {
            const auto text = currentSource->loadTextWithArguments (
                SkinSource::nameToUrl (child->getStringAttribute ("source")));

            if (text.isNotEmpty())
                LookAndFeelCatalog::getInstance().read (text);
        }

        loadLookAndFeels (*child);
    }
}

// Unlike loadLookAndFeels, this looks at direct children only. The touch bar manager is set up in
// initialise, so a head read before that adds no bars.
void LayoutManager::loadTouchbars (const juce::XmlElement& element)
{
    if (touchbarManager == nullptr || currentSource == nullptr)
        return;

    for (auto* child : element.getChildWithTagNameIterator ("touchbar"))
    {
        if (!child->hasAttribute ("source"))
            continue;

        const auto text = currentSource->loadTextWithArguments (
            SkinSource::nameToUrl (child->getStringAttribute ("source")));

        if (text.isNotEmpty())
            touchbarManager->addTouchbar (text);
    }
}

// Hands over the host's native window once; while the manager has a peer, further calls do
// nothing. isShowing holds only for a component that is visible up to a desktop window that is not
// minimised, so getPeer has a window to return. Since a host may get its window late, this is
// tried from initialise and from both listener callbacks below.
void LayoutManager::offerPeerToTouchbars()
{
    if (touchbarManager != nullptr && !touchbarManager->hasPeer() && hostComponent != nullptr &&
        hostComponent->isShowing())
        touchbarManager->setPeer (hostComponent->getPeer());
}

void LayoutManager::componentParentHierarchyChanged (juce::Component& component)
{
    if (&component == hostComponent)
        offerPeerToTouchbars();
}

void LayoutManager::componentVisibilityChanged (juce::Component& component)
{
    if (&component == hostComponent)
        offerPeerToTouchbars();
}

void LayoutManager::runHeadOfInclude (const juce::XmlElement& head, const juce::String& documentName)
{
    loadStyles (head);
    loadScripts (head, documentName);
    loadLookAndFeels (head);
    loadTouchbars (head);
}

// Runs the text at once and drops its result. Only the noContext answer leads to holding; a script
// that ended in another way is not tried again, and with hold false a script that finds no context
// is gone.
void LayoutManager::runOrHoldScript (const juce::String& text, const juce::String& sourceName, bool hold)
{
    if (guiActionManager == nullptr || text.trim().isEmpty())
        return;

    juce::String ignored;

    // Before the first script pass of a load there is no context yet: what may wait runs after the head's
    // scripts instead of being lost.
    if (guiActionManager->executeScript (text, ignored, sourceName, 0, true) == GuiActionManager::noContext &&
        hold)
        heldScripts.add ({text, sourceName});
}

void LayoutManager::runHeldScripts()
{
    if (guiActionManager == nullptr || heldScripts.isEmpty())
    {
        // Cleared even without an action manager, so that nothing waits on into a later load.
        heldScripts.clear();
        return;
    }

    guiActionManager->makeContext();
    // The list is copied and emptied before anything runs: a script that causes another one to be
    // held then adds to heldScripts and not to the array being walked. Such a late entry waits for
    // the next call.
    auto held = heldScripts;
    heldScripts.clear();

    for (auto& script : held)
    {
        juce::String ignored;
        guiActionManager->executeScript (script.text, ignored, script.sourceName, 0, true);
    }
}

void LayoutManager::runPrelude()
{
    if (guiActionManager != nullptr)
        guiActionManager->executeSkinScript (kEnvironmentPrelude, "env");
}

// An empty string comes back without an action manager as well as from a script with no result,
// because the status is not passed on.
juce::String LayoutManager::executeScript (const juce::String& text, const juce::String& sourceName,
                                           int delayMilliseconds)
{
    juce::String result;

    if (guiActionManager != nullptr)
        guiActionManager->executeScript (text, result, sourceName, delayMilliseconds, true);

    return result;
}

// Differs from runOrHoldScript in that a missing context always holds the text, and the last
// argument is false.
void LayoutManager::runParameterScript (const juce::String& text)
{
    juce::String ignored;

    if (guiActionManager != nullptr && guiActionManager->executeScript (text, ignored, "skinParameter", 0,
                                                                        false) == GuiActionManager::noContext)
        heldScripts.add ({text, "skinParameter"});
}

void LayoutManager::queueScript (const juce::String& text, const juce::String& sourceName)
{
    if (guiActionManager != nullptr)
        guiActionManager->executeSkinScript (text, sourceName);
}

// True needs a script that finished within this call and whose result is exactly "true"; "1" or
// "True" count as false, as does any other status. The status is compared first, so result is
// already filled when it is read.
bool LayoutManager::evaluateScriptCondition (const juce::String& text, const juce::String& sourceName,
                                             int delayMilliseconds)
{
    if (guiActionManager == nullptr)
        return false;

    juce::String result;
    return guiActionManager->executeScript (text, result, sourceName, delayMilliseconds, true) ==
               GuiActionManager::finished &&
           result == "true";
}

} // namespace maquillage
