// The layout manager's loading half: reading a skin's application document, its style classes and its
// body, the registry of built nodes, and clearing them again.

#include "skin/layout/LayoutManager.h"

#include "datasources/DataSourceRegistry.h"
#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/SkinManager.h"
#include "skin/layout/SkinSource.h"
#include "skin/style/LookAndFeelCatalog.h"
#include "skin/tools/DebugBodyProxyComponent.h"
#include "skin/tools/LayoutDebugWindow.h"
#include "skin/tree/HighlightClasses.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/widgets/MutualisedTimer.h"

#include "foundation/core/NullaryNotification.h"
#include "foundation/core/UnaryNotification.h"

#include "control/ControlCenter.h"

namespace maquillage
{
namespace
{
    using WillReinitialise = core::UnaryNotification<LayoutManager, LayoutManagerListener, SkinSource*,
                                                     &LayoutManagerListener::layoutWillBeReInitialized>;
    using InitialisationComplete =
        core::NullaryNotification<LayoutManager, LayoutManagerListener,
                                  &LayoutManagerListener::layoutInitializationComplete>;
    using WillClear = core::NullaryNotification<LayoutManager, LayoutManagerListener,
                                                &LayoutManagerListener::layoutWillBeCleared>;

    // buildChildren skips these tags together with all that lies below them. The factory is handed
    // the parent's XML element, so the data in them can still be read from there.
    bool isNeverBuilt (const juce::String& tag)
    {
        return tag == "option" || tag == "param" || tag == "popover" || tag == "pad-pin";
    }
} // namespace

// An existing manager is returned straight away. A new one is wired to the skin manager inside the
// maker, before any caller sees it.
LayoutManager* LayoutManager::getInstance()
{
    if (auto* existing = slot.get())
        return existing;

    return slot.getOrMake (
        []
        {
            auto* made = new LayoutManager();
            // Set on this path only, so a manager constructed directly does not get the flag from
            // here.
            made->ownsDeveloperTools = true;

            // The skin manager hears every build first and keeps its values in this manager's store.
            if (auto* skins = SkinManager::getInstance())
            {
                skins->setInternalSettings (&made->getInternalSettings());
                made->addListener (skins, true);
            }

            return made;
        });
}

// Tears the singletons down in a fixed order. With no manager made, the delete gets a null pointer
// and does nothing.
void LayoutManager::deleteInstance()
{
    // The skin manager keeps its values in the manager's store: it forgets the store before it goes.
    if (auto* skins = SkinManager::getInstanceWithoutCreating())
        skins->setInternalSettings (nullptr);

    // The pointer leaves the slot before the destructor runs.
    delete slot.release();
    MutualisedTimer::deleteInstance();
    LookAndFeelCatalog::deleteInstance();

    DataSourceRegistry::deleteInstance();

    // The skin manager goes last because the layout manager holds it as a listener and must be
    // gone first.
    SkinManager::deleteInstance();
}

// The namespace prefix matters: without it the name would resolve to this member, which would then
// call itself without end.
bool LayoutManager::isEnabledByFeatureAttributes (const juce::XmlElement& element) const
{
    return maquillage::isEnabledByFeatureAttributes (element);
}

// Loads in a fixed order: styles, then the body that looks its classes up in them, then the
// scripts that act on the built nodes. The three flags choose the parts. The result is `loaded`,
// or `unreadable` for a null source and for a document that is empty or does not parse.
int LayoutManager::loadSkin (SkinSource* source, int skinIndex, bool styles, bool scripts, bool buildTheBody,
                             const SkinParameterValues* parameters)
{
    jassert (source != nullptr);

    if (source == nullptr)
        return unreadable;

    // While this is set, handleMessage puts posted layout and style operations back in the queue,
    // so none of them runs on a half-built tree.
    loading = true;

    // The values go in before the document is requested, so the source already has them when it
    // produces its text.
    if (parameters != nullptr)
        source->setParameterValues (*parameters);

    // Serves as the parent of nodes that sit on the desktop: its origin is 0, 0 and its size is
    // the window area. clear() drops it, so each load makes a new one.
    screenComponent = std::make_unique<LayoutComponent>();
    {
        const auto pass = nextLayoutPass();
        const auto area = getWindowArea (nullptr);
        auto& shown = screenComponent->displayedStyle;
        stampValue (shown.x, 0, pass);
        stampValue (shown.y, 0, pass);
        stampValue (shown.width, area.getWidth(), pass);
        stampValue (shown.height, area.getHeight(), pass);
    }

    // Unforced calls of updateLayoutOf now return without doing anything. The pass at the end of
    // buildBody gets through because it is forced.
    layoutUpdatesPrevented = true;
    notify (this, WillReinitialise (source));

    // Only the program's manager makes its source the skin manager's current one; another manager (a
    // debug window's) keeps its own source.
    currentSource = source;

    if (isTheInstance())
        if (auto* skins = SkinManager::getInstance())
            skins->setCurrentSkinSource (source, skinIndex);

    // An index of -1 is passed on even when the source already reports -1; any other index only
    // when it differs from the current one.
    if (!isTheInstance() && (skinIndex != source->getCurrentSkinIndex() || skinIndex == -1))
        source->selectSkin (skinIndex);

    // A failed load ends here with loading and held-back layout passes cleared, so that layout does not
    // stay frozen until the next successful load; scripts held for it have nothing to run against.
    auto fail = [this]
    {
        heldScripts.clear();
        loading = false;
        layoutUpdatesPrevented = false;
        return (int)unreadable;
    };

    const auto text = source->loadApplicationDocument();

    if (text.isEmpty())
        return fail();

    auto root = SkinDocumentParser::parseAndLog (text, "Skin root");

    if (root == nullptr)
        return fail();

    loadedDocuments.add ("");
    auto* head = root->getChildByName ("head");

    if (head != nullptr && styles)
    {
        // The walk starts at the root and not at the head, so style elements anywhere in the
        // document are found. It must come before buildBody, since nodes look up their classes
        // while they are being made.
        loadStyles (*root);
        loadLookAndFeels (*root);
        loadTouchbars (*root);
    }

    if (buildTheBody)
    {
        // Without a body element buildBody returns at once and leaves an existing tree standing.
        buildBody (root->getChildByName ("body"));

        // The bound nodes are found under their controls' addresses, which states carry.
        resolveAliases();
    }
    else if (styles)
        reapplyStyles();

    // These scripts run after the body is built, so they can find its nodes.
    if (head != nullptr && scripts)
    {
        runPrelude();
        loadScripts (*head, "application");
        loadLookAndFeels (*head);
        loadTouchbars (*head);
        runHeldScripts();
    }

    updateDebugTitle();

    if (debugWindow != nullptr)
        debugWindow->layoutLoaded();

    skinLoaded = true;
    // Listeners are called with layout still held back: an unforced updateLayoutOf from a handler
    // does nothing, and a forced one works.
    notify (this, InitialisationComplete());
    layoutUpdatesPrevented = false;

    // The body's onLoad comes after the notice, behind every script still waiting for the context.
    if (guiActionManager != nullptr && bodyOnLoadScript.isNotEmpty() && buildTheBody)
        heldScripts.add ({bodyOnLoadScript, "onLoad"});

    runHeldScripts();

    // The state goes out after the nodes are built and the held scripts have had their turn.
    if (guiActionManager != nullptr)
        guiActionManager->broadcastState();

    // Cleared last, so operations posted during the load are carried out from now on instead of
    // being queued again.
    loading = false;
    return loaded;
}

// Mind the result: true means that the load failed. False means that it succeeded, or that nothing
// was done because there is no source or a reload is already running.
bool LayoutManager::reload (bool styles, bool scripts, bool buildTheBody, int skinIndex, bool keepParameters)
{
    if (reloading || currentSource == nullptr)
        return false;

    // Guards against a listener or script that asks for another reload from inside this one.
    reloading = true;
    auto* source = currentSource;
    notify (this, WillReinitialise (source));
    // A copy taken before anything is cleared; loadSkin gives it back to the source when the
    // parameters are to be kept.
    const auto values = source->getParameterValues();

    // -1 asks for the skin in use. It has to be looked up now, because clear() sets the skin
    // manager's index to -1. With skin 2 current, a call with -1 loads skin 2 again.
    if (skinIndex == -1)
        skinIndex = source->getCurrentSkinIndex();

    if (buildTheBody)
        deleteTree();

    source->clearTextCache();
    // The last argument keeps currentSource, since the same source is loaded again right after.
    clear (styles, scripts, buildTheBody, false);
    const auto failed = loadSkin (source, skinIndex, styles, scripts, buildTheBody,
                                  keepParameters ? &values : nullptr) != loaded;
    reloading = false;
    return failed;
}

// The flags choose between styles, scripts and nodes. Whatever they are, running animations,
// switch cases, the factory's used flags, look-and-feels, the screen component and the loaded mark
// are reset, so a load has to follow before the skin counts as loaded again.
void LayoutManager::clear (bool styles, bool scripts, bool components, bool releaseSkin)
{
    // False leaves the components where they are instead of moving them to their final positions;
    // those about to be deleted need no last move.
    juce::Desktop::getInstance().getAnimator().cancelAllAnimations (false);
    switchCases.clear();

    if (touchbarManager != nullptr)
        touchbarManager->clear();

    componentFactory.resetUsedFlags();

    if (styles)
    {
        // styleSourceEnabled is left alone, so a style source that was switched off stays off
        // through a reload.
        styleClassOrder.clear();
        styleClasses.clear();
        styleSources.clear();
    }

    if (scripts && guiActionManager != nullptr)
    {
        guiActionManager->resetScripting();
        heldScripts.clear();
    }

    if (components)
    {
        notify (this, WillClear());
        deleteTree();
        componentsByName.clear();
        componentsById.clear();
        componentsByType.clear();
        componentsByAddressIn.clear();
        componentsByAliasIn.clear();
        persistentComponents.clear();
        loadedDocuments.clear();

        for (auto* node : desktopComponents)
        {
            node->removeFromDesktop();
            node->removeComponentListener (this);
        }

        desktopComponents.clear();
        desktopComponentParents.clear();
    }

    // This comes after the nodes are deleted: the cache lets go only of images that nothing else
    // refers to, and until then the nodes may hold some.
    juce::ImageCache::releaseUnusedImages();
    LookAndFeelCatalog::getInstance().clear();

    // Another manager, such as a debug window's, must not change which skin the program is using.
    if (isTheInstance())
    {
        if (auto* skins = SkinManager::getInstance())
        {
            if (releaseSkin)
                skins->releaseCurrentSkin();

            skins->setCurrentSkinIndex (-1);
        }
    }

    // Only the pointer is dropped here, the source is not deleted. From now on reload() does
    // nothing until loadSkin is given a source again.
    if (releaseSkin)
        currentSource = nullptr;

    screenComponent.reset();
    skinLoaded = false;
}

// Walks the element and all its descendants in document order, defining classes and running
// scripts as it meets them. A later definition of a class name replaces an earlier one.
void LayoutManager::loadStyles (const juce::XmlElement& element)
{
    styleSources.add (currentStyleSourceName);
    styleSourceEnabled[currentStyleSourceName] = true;

    for (auto* child : element.getChildIterator())
    {
        // Scripts met here run as the script pass would: a disabled or filtered one not at all. An inline
        // one does not wait for the context either, as the script pass runs it.
        if (child->hasTagName ("script"))
        {
            if (child->getBoolAttribute ("disabled") || !isEnabledByFeatureAttributes (*child))
                continue;

            runOrHoldScript (child->getAllSubText(), currentStyleSourceName, false);
            loadStyles (*child);
            continue;
        }

        // Other elements are only passed through, so a style may be nested at any depth.
        if (!child->hasTagName ("style"))
        {
            loadStyles (*child);
            continue;
        }

        if (!isEnabledByFeatureAttributes (*child))
            continue;

        // Starts as the element itself, for classes written inline. A source that is read and
        // parsed replaces it; when the text is empty or does not parse, the inline classes are
        // used instead.
        const juce::XmlElement* set = child;
        // Declared out here because `set` will point into this document, which has to live until
        // defineClasses has read it.
        std::unique_ptr<juce::XmlElement> document;
        juce::String documentScript, documentName;

        if (child->hasAttribute ("source") && currentSource != nullptr)
        {
            const auto url = SkinSource::nameToUrl (child->getStringAttribute ("source"));
            const auto name = url.toString (true);
            const auto text = currentSource->loadTextWithArguments (url);

            if (text.isNotEmpty())
            {
                document = SkinDocumentParser::parseAndLog (text, name);

                if (document != nullptr)
                {
                    // A state remembered from before wins over the attribute. With enable="false"
                    // on the first load, false is stored, and later loads take that stored value
                    // without looking at the attribute again.
                    auto known = styleSourceEnabled.find (name);
                    const auto enabled = known != styleSourceEnabled.end()
                                             ? known->second
                                             : child->getBoolAttribute ("enable", true);
                    // Recorded even when disabled, so the source stays listed with its state.
                    styleSources.add (name);
                    styleSourceEnabled[name] = enabled;

                    // Skips the source's classes, its script and anything nested in this element.
                    if (!enabled)
                        continue;

                    set = getChildByPath (document.get(), "head/style");
                    documentName = name;

                    if (auto* script = getChildByPath (document.get(), "head/script"))
                        documentScript = script->getAllSubText();
                }
            }
        }

        // Null when the source document has no head/style; its script is still run below.
        if (set != nullptr)
            defineClasses (*set);

        // Runs once the source's classes are defined. Unlike the inline scripts above, it may be
        // held until the context is ready.
        runOrHoldScript (documentScript, documentName, true);
        loadStyles (*child);
    }
}

// Works in two passes: the first stores each class under its name, the second merges in what a
// class inherits.
void LayoutManager::defineClasses (const juce::XmlElement& set)
{
    for (auto* definition : set.getChildIterator())
    {
        if (!definition->isTextElement())
        {
            StyleClassRecord record;
            record.loadFromXml (*definition);
            styleClassOrder.add (record.name);
            styleClasses[record.name] = record.style;
        }
    }

    // Inheritance is resolved once every class of the set is stored, so a class may inherit from a later one.
    for (auto& name : styleClassOrder)
    {
        // The loop covers the classes of every set read so far, not just this one, so an earlier
        // class whose inheritFrom is still set is merged again.
        auto entry = styleClasses.find (name);

        if (entry == styleClasses.end() || !entry->second.inheritFrom.isSet())
            continue;

        // The inherited class is applied to an empty style first, then the class's own values are
        // merged onto it. The entry is replaced only when the result is complete, because
        // styleClasses is being read meanwhile.
        LayoutComponentStyle merged;
        merged.applyClassAttribute (entry->second.inheritFrom.getValue(), styleClasses, true);
        merged.mergeFrom (entry->second, {});
        entry->second = merged;
    }
}

// Replaces the whole tree: deletes the old one, makes the body, settles its size with the host,
// then builds the children and lays them out.
void LayoutManager::buildBody (const juce::XmlElement* element)
{
    if (element == nullptr)
        return;

    LayoutComponentStyle style;

    if (element->hasAttribute ("class"))
        style.applyClassAttribute (element->getStringAttribute ("class"), styleClasses, true);

    bodyOnLoadScript = element->getStringAttribute ("onLoad");
    deleteTree();
    componentFactory.resetUsedFlags();
    juce::String bodyType ("body");
    body = componentFactory.createComponent (bodyType, "body", {}, style, currentSource, guiActionManager,
                                             nullptr);

    if (body == nullptr)
        return;

    body->sizedByHost = true;
    body->setName ("body");
    // The body is registered like other nodes but is not in ownedNodes; deleteTree therefore
    // unregisters and deletes it separately.
    registerComponent (body.get());
    body->describedStyle = style;

    auto& described = body->describedStyle;

    // The style decides the size only when it gives both values. With a width of 800 and no
    // height, both are taken from the host.
    if (described.width.isSet() && described.height.isSet())
    {
        if (hostComponent != nullptr)
            hostComponent->centreWithSize (described.width.getValue(), described.height.getValue());

        body->setBounds (0, 0, described.width.getValue(), described.height.getValue());
    }
    else if (hostComponent != nullptr)
    {
        auto width = hostComponent->getWidth();
        auto height = hostComponent->getHeight();

        // Each missing dimension gets its own fallback: a host of 0 by 600 becomes 1280 by 600.
        if (width == 0 || height == 0)
        {
            width = width == 0 ? 1280 : width;
            height = height == 0 ? 720 : height;
            hostComponent->setSize (width, height);
        }

        body->setBounds (0, 0, width, height);
        // `described` refers to the body's own style, so the size taken from the host is kept
        // there for the steps below and for later readers.
        described.width = width;
        described.height = height;
    }

    // updateLayoutOf lays out a node's children but not the node itself, so the body's own size
    // has to be stamped here.
    const auto pass = nextLayoutPass();
    stampValue (body->displayedStyle.width, described.width.getValue(), pass);
    stampValue (body->displayedStyle.height, described.height.getValue(), pass);

    // While debugging, the proxy holds the body under its overlay and is what the host shows.
    juce::Component* shown = body.get();

    if (debugBodyProxy != nullptr)
    {
        debugBodyProxy->setBody (body.get());
        debugBodyProxy->setBounds (0, 0, described.width.getValue(), described.height.getValue());
        shown = debugBodyProxy.get();
    }

    // The window shows the component without owning it, so this manager still deletes it. True
    // makes the window follow the content's size.
    if (auto* window = dynamic_cast<juce::ResizableWindow*> (hostComponent))
        window->setContentNonOwned (shown, true);
    else if (hostComponent != nullptr)
        hostComponent->addAndMakeVisible (*shown);

    // Filled by reference throughout the build, included documents too, and used only when all
    // nodes exist.
    std::map<juce::String, juce::String> defaults;
    // The chain starts with an entry for the application document, so reading its last element is
    // valid at every depth.
    juce::StringArray chain ("");
    buildChildren (*element, *body, defaults, chain, 1);
    // Added after the sizing above, so those changes do not call back into this manager.
    body->addComponentListener (this);
    // Forced, because loadSkin is holding unforced passes back at this point.
    updateLayoutOf (body.get(), false, false, true, 0);

    // With scripting, each switch then shows its default case (the first case was shown while building).
    if (guiActionManager != nullptr)
        for (const auto& [switchId, caseId] : defaults)
            if (switchCases[switchId] != caseId)
                guiActionManager->switchCase (switchId, caseId);
}

// A skipped element takes its whole subtree with it. Callers going down a level pass nesting
// already raised by one.
void LayoutManager::buildChildren (const juce::XmlElement& element, LayoutComponent& parent,
                                   std::map<juce::String, juce::String>& defaults,
                                   juce::StringArray& includeChain, int nesting)
{
    for (auto* child : element.getChildIterator())
    {
        if (child->isTextElement() || isNeverBuilt (child->getTagName()) ||
            child->getBoolAttribute ("disabled") || !isEnabledByFeatureAttributes (*child))
            continue;

        buildElement (*child, parent, defaults, includeChain, nesting);
    }
}

// Makes one node with its descendants, or puts the contents of an included document in the
// element's place. Null is therefore no proof of failure: an include returns it too, having added
// its nodes directly to the parent.
LayoutComponent* LayoutManager::buildElement (const juce::XmlElement& element, LayoutComponent& parent,
                                              std::map<juce::String, juce::String>& defaults,
                                              juce::StringArray& includeChain, int nesting)
{
    // The count carries on through includes, so a chain of shallow documents is bounded as well.
    if (nesting > SkinDocumentParser::kMaxDepth)
    {
        DeveloperConsole::logLine (includeChain[includeChain.size() - 1] + ", nesting deeper than " +
                                       juce::String (SkinDocumentParser::kMaxDepth) + " elements",
                                   4);
        return nullptr;
    }

    if (element.hasAttribute ("source") && currentSource != nullptr)
    {
        const auto url = SkinSource::nameToUrl (element.getStringAttribute ("source"));
        const auto name = url.toString (true);

        // Only documents still open are in the chain, so the same one may be included twice side
        // by side. If a includes b and b includes a, the logged chain ends in "a > b > a". The
        // size counts the starting entry: with a limit of 2, two nested includes pass and a third
        // is refused.
        if (includeChain.contains (name) || includeChain.size() > kMaxIncludeDepth)
        {
            auto chain = includeChain;
            chain.removeEmptyStrings();
            chain.add (name);
            DeveloperConsole::logLine (
                (includeChain.contains (name) ? "Include cycle: " : "Includes nested too deep: ") +
                    chain.joinIntoString (" > "),
                4);
            return nullptr;
        }

        const auto text = currentSource->loadTextWithArguments (url);

        // When the text is empty or does not parse, control falls through and the element is built
        // as an ordinary node.
        if (text.isNotEmpty())
        {
            loadedDocuments.add (name);

            if (auto document = SkinDocumentParser::parseAndLog (text, name))
            {
                // The head goes first, so what it defines is there when the included body is
                // built.
                if (auto* head = document->getChildByName ("head"))
                    runHeadOfInclude (*head, name);

                if (auto* includedBody = document->getChildByName ("body"))
                {
                    includeChain.add (name);
                    // The including element makes no node of its own, so its id, class and other
                    // node attributes have no effect.
                    buildChildren (*includedBody, parent, defaults, includeChain, nesting + 1);
                    includeChain.remove (includeChain.size() - 1);
                }

                return nullptr;
            }
        }
    }

    const auto id = element.getStringAttribute ("id");
    const auto* first = element.getFirstChildElement();
    // Text counts only when it is the very first child; text that follows a child element is
    // ignored.
    const auto text =
        first != nullptr && first->isTextElement() ? trimLayoutText (first->getText()) : juce::String();

    LayoutComponentStyle style;

    if (element.hasAttribute ("class"))
        style.applyClassAttribute (element.getStringAttribute ("class"), styleClasses, true);

    if (element.hasAttribute ("switchId"))
    {
        const auto switchId = element.getStringAttribute ("switchId");
        const auto caseId = element.getStringAttribute ("switchCaseId");

        // The first case met is the one shown while building. With cases a and b, b marked as
        // default, a is built visible and b hidden; buildBody then switches to b if there is an
        // action manager.
        if (switchCases.find (switchId) == switchCases.end())
            switchCases[switchId] = caseId;

        // If several elements of a switch are marked as default, the last one wins.
        if (element.getBoolAttribute ("defaultCase"))
            defaults[switchId] = caseId;

        if (switchCases[switchId] != caseId)
            style.visible = false;
    }

    auto type = element.getTagName();
    auto made =
        componentFactory.createComponent (type, id, text, style, currentSource, guiActionManager, &element);

    // The factory made nothing for this tag, so its children are not built either.
    if (made == nullptr)
        return nullptr;

    // From here to the add into detachedNodes or ownedNodes nobody owns the node; an early return
    // in between would leak it.
    auto* node = made.release();
    node->setName (id);
    node->describedStyle = style;
    if (detachedNodes == nullptr)
        restorePersistentState (*node);

    // This has to precede listenToNode, which looks at the node's onResized and
    // onVisibilityChanged texts.
    node->readActionAttributes (element);
    listenToNode (*node);
    applyHighlightClasses (*node, element, currentSource, styleClasses);
    sendInitialControlValues (*node);

    // Adds the node without making it visible, so a hidden switch case stays hidden.
    parent.addChildComponent (node);

    // Told only now, when the node already has its parent.
    if (auto* behaviour = node->getBehaviour())
        behaviour->addedToLayout();

    if (detachedNodes != nullptr)
    {
        // A detached node is kept out of the lookup maps and ownedNodes, and its onLoad is not
        // run. It is added before its children, so the root comes first in the list.
        detachedNodes->add (node);
        buildChildren (element, *node, defaults, includeChain, nesting + 1);
        return node;
    }

    registerComponent (node);
    // Parents enter the list before their children; deleteTree depends on that order when it goes
    // through it backwards.
    ownedNodes.add (node);
    buildChildren (element, *node, defaults, includeChain, nesting + 1);

    // Runs after the children are built, so their onLoad scripts come before this one.
    if (element.hasAttribute ("onLoad"))
        runOrHoldScript (element.getStringAttribute ("onLoad"), "onLoad", true);

    return node;
}

// Builds a subtree outside the registry and hands it to the caller, who owns it. An element
// replaced by its included document gives null, because there is no single root; the nodes made on
// the way are deleted with the local list.
std::unique_ptr<LayoutComponent> LayoutManager::buildDetachedComponent (const juce::XmlElement& element)
{
    juce::OwnedArray<LayoutComponent> nodes;
    // A temporary parent, as buildElement needs one. It is declared after the list, so it is
    // destroyed before the nodes are.
    LayoutComponent holder;
    std::map<juce::String, juce::String> defaults;
    juce::StringArray chain ("");
    // The previous list is put back afterwards, so a detached build started inside another one
    // does not disturb it.
    auto* const outer = detachedNodes;
    detachedNodes = &nodes;
    auto* root = buildElement (element, holder, defaults, chain, 1);
    detachedNodes = outer;

    if (root == nullptr || nodes.indexOf (root) != 0)
        return {};

    holder.removeChildComponent (root);
    std::unique_ptr<LayoutComponent> built (nodes.removeAndReturn (0));
    // The root takes over the remaining nodes, so the one returned pointer keeps the whole subtree
    // alive.
    built->adoptDescendants (nodes);
    return built;
}

// Detaches the tree from whatever still points to it, then unregisters and deletes the nodes. It
// can be called again, or with no tree at all.
void LayoutManager::deleteTree()
{
    if (debugBodyProxy != nullptr)
        debugBodyProxy->setBody (nullptr);

    if (body != nullptr)
        body->removeComponentListener (this);

    // The window holds a plain pointer to its content, which would dangle after the deletion. When
    // it shows the debug proxy instead, the comparison fails and the proxy stays in place.
    if (body != nullptr)
        if (auto* window = dynamic_cast<juce::ResizableWindow*> (hostComponent))
            if (window->getContentComponent() == body.get())
                window->clearContentComponent();

    // The deepest nodes go first, so that no node outlives its parent's deletion half-way.
    for (int i = ownedNodes.size(); --i >= 0;)
        unregisterComponent (ownedNodes[i]);

    // Deletion starts only when all nodes are unregistered, because unregistering reads their ids,
    // behaviours and addresses.
    ownedNodes.clear (true);
    unregisterComponent (body.get());
    body.reset();
}

// Only nodes with a script for resizing or visibility get the component listener, which spares the
// others those callbacks.
void LayoutManager::listenToNode (LayoutComponent& node)
{
    if (guiActionManager == nullptr)
        return;

    node.addListener (guiActionManager);

    if (node.onResized.isNotEmpty() || node.onVisibilityChanged.isNotEmpty())
        node.addComponentListener (guiActionManager);
}

// Gives a new node the present values of its controls, so that it need not wait for the next
// change. An address that cannot be used is logged and skipped, and the rest are still handled.
void LayoutManager::sendInitialControlValues (LayoutComponent& node)
{
    auto* behaviour = node.getBehaviour();

    if (behaviour == nullptr || aliasTranslator == nullptr)
        return;

    for (auto& inAddress : node.getControlAddresses())
    {
        control::ControlAddress address;

        if (!translateAddress (inAddress, address) || address.getSpace() == 1)
        {
            DeveloperConsole::logLine ("Using unregistered control: " + inAddress, 3);
            continue;
        }

        control::ControlValue value;

        if (auto* centre = control::ControlCenter::getInstance())
            if (centre->getValue (address, value))
                behaviour->setControlValue (address, value);
    }
}

// Files the node under its component ID, its id, its type and its addresses. These texts are the
// keys that unregisterComponent searches by, so changing one on a registered node requires
// updating the maps too.
void LayoutManager::registerComponent (LayoutComponent* node)
{
    if (node == nullptr)
        return;

    // The node's weak-reference holder is made here, on the message thread: other threads then only share
    // it when they post an operation naming the node.
    juce::Component::SafePointer<LayoutComponent> holder (node);

    addToLookupMap (node, node->getComponentID(), componentsByName);
    addToLookupMap (node, node->getId().getText(), componentsById);

    // This map holds the component that the node shows, not the node itself; removal must name the
    // same component.
    if (auto* behaviour = node->getBehaviour())
        addToLookupMap (node->getComponent(), behaviour->getTypeName(), componentsByType);

    addListToAddressMaps (node, node->getControlAddresses(), componentsByAddressIn, componentsByAliasIn);
}

void LayoutManager::unregisterComponent (LayoutComponent* node)
{
    if (node == nullptr)
        return;

    removeFromLookupMap<LayoutComponent> (nullptr, node, node->getComponentID(), componentsByName, false);
    removeFromLookupMap<LayoutComponent> (nullptr, node, node->getId().getText(), componentsById, false);

    if (auto* behaviour = node->getBehaviour())
        removeFromLookupMap<juce::Component> (nullptr, node->getComponent(), behaviour->getTypeName(),
                                              componentsByType, false);

    // An entry may be in either map, depending on whether its alias has been resolved, so both are
    // searched.
    removeListFromLookupMap (aliasTranslator, node, node->getControlAddresses(), componentsByAddressIn);
    removeListFromLookupMap (aliasTranslator, node, node->getControlAddresses(), componentsByAliasIn);
    persistentComponents.removeAllInstancesOf (node);
}

// Null is allowed: the new translator is passed on, and no aliases are resolved.
void LayoutManager::setAliasTranslator (const control::AliasTranslator* translator)
{
    aliasTranslator = translator;

    // Clicks and states find their controls through the action manager, which must read the same aliases.
    if (guiActionManager != nullptr)
        guiActionManager->setAliasTranslator (translator);

    // Nodes built before the translator arrived are bound now; those built later are handled at
    // the end of buildBody's step in loadSkin.
    resolveAliases();
}

void LayoutManager::resolveAliases()
{
    if (aliasTranslator == nullptr)
        return;

    // The callback rewrites the node's own address list along with the maps, so that
    // unregisterComponent later looks under the right keys.
    reResolveAliases (*aliasTranslator, componentsByAliasIn, componentsByAddressIn,
                      [] (LayoutComponent& node, const juce::String& alias, const juce::String& address)
                      { rewriteAddressList (node.getControlAddresses(), alias, address); });
}

// Looks among addresses first, then aliases, and returns the first match without joining the two.
// The array is a copy, but the nodes in it still belong to the manager and may be deleted by a
// rebuild.
juce::Array<LayoutComponent*> LayoutManager::getComponentsByAddress (const juce::String& text) const
{
    for (auto* map : {&componentsByAddressIn, &componentsByAliasIn})
    {
        auto found = map->find (text);

        if (found != map->end())
            return found->second;
    }

    return {};
}

bool LayoutManager::translateAddress (const juce::String& text, control::ControlAddress& address) const
{
    // An address text is no alias: the translator does not know it, so it is read as an address first.
    if (text.startsWithChar ('@'))
    {
        // Parsed into a local, so a failed parse leaves the caller's address untouched.
        control::ControlAddress parsed;

        if (parsed.parse (text))
        {
            address = parsed;
            return true;
        }
    }

    return aliasTranslator != nullptr && aliasTranslator->findAddress (text.trim(), address);
}

juce::Array<LayoutComponent*> LayoutManager::getComponents (const juce::String& id) const
{
    auto found = componentsById.find (id);
    return found != componentsById.end() ? found->second : juce::Array<LayoutComponent*>();
}

namespace
{
    // The arguments of a call made on another thread. Type 0 reads the flags as animate,
    // fromParent and force, and uses the stamp; type 1 reads only the first, as recursive.
    struct PostedOperation
    {
        juce::Component::SafePointer<LayoutComponent> node;
        bool first = false, second = false, third = false;
        int stamp = 0;
        bool named = false; // a node was given: null asks for the body
    };

    // Without a message manager the answer is false, so the call is treated as coming from another
    // thread.
    bool isOnTheMessageThread()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && manager->isThisTheMessageThread();
    }
} // namespace

// True means that the call was queued and the caller must return at once; false means that it is
// on the message thread and should do the work itself. handleMessage takes over the payload.
bool LayoutManager::postIfElsewhere (int type, LayoutComponent* node, bool first, bool second, bool third,
                                     int stamp)
{
    if (isOnTheMessageThread())
        return false;

    vice::MessageListener::MessagePtr message (new Message());
    message->type = type;
    message->payload = new PostedOperation{node, first, second, third, stamp, node != nullptr};
    postMessage (message);
    return true;
}

void LayoutManager::handleMessage (const Message& message)
{
    if (message.type >= invokeMethodOperation)
    {
        handleTreeEditMessage (message);
        return;
    }

    std::unique_ptr<PostedOperation> operation (static_cast<PostedOperation*> (message.payload));

    if (operation == nullptr || (message.type != 0 && message.type != 1))
        return;

    // A load that runs (a script asked from inside it) finishes first: the operation comes back after it.
    if (loading)
    {
        postMessage (vice::MessageListener::MessagePtr (const_cast<Message*> (&message)));
        // The queued message still points to this payload and brings it back later, so it must not
        // be deleted now.
        operation.release();
        return;
    }

    // A node deleted since the post leaves nothing to do; a pass asked without a node lays out the body.
    auto* node = operation->node.getComponent();

    if (node == nullptr && operation->named)
        return;

    if (message.type == 0)
        updateLayoutOf (node, operation->first, operation->second, operation->third, operation->stamp);
    else
        reapplyStylesOf (node, operation->first);
}

// Lays out the children of the node, or of the body when none is given, and then all desktop
// nodes. A call from another thread is posted and returns before the layout is done.
void LayoutManager::updateLayoutOf (LayoutComponent* node, bool animate, bool fromParent, bool force,
                                    int stamp)
{
    if (postIfElsewhere (0, node, animate, fromParent, force, stamp))
        return;

    // Since only children are laid out, moving up to the parent is what includes the node itself,
    // along with its siblings.
    if (fromParent && node != nullptr)
        if (auto* ancestor = findParentLayoutComponent (node))
            node = ancestor;

    if (node == nullptr)
        node = body.get();

    if (node == nullptr || (!force && layoutUpdatesPrevented))
        return;

    // True moves animated components to their final positions, so the pass does not start from
    // half-way ones.
    if (!animate)
        juce::Desktop::getInstance().getAnimator().cancelAllAnimations (true);

    // A positive stamp joins an existing pass: 7 continues pass 7, while 0 begins a new one.
    const auto pass = stamp > 0 ? stamp : nextLayoutPass();

    for (int i = 0; i < node->getNumLayoutChildren(); ++i)
        layoutComponent (*this, pass, dynamic_cast<LayoutComponent*> (node->getLayoutChild (i)), animate,
                         node, 1);

    // Read again on each pass, as the window area may have changed since the load.
    if (screenComponent != nullptr)
    {
        const auto area = getWindowArea (nullptr);
        stampValue (screenComponent->displayedStyle.width, area.getWidth(), pass);
        stampValue (screenComponent->displayedStyle.height, area.getHeight(), pass);
    }

    // Desktop nodes are laid out whichever node was asked for, against the screen component and
    // without animation. Going backwards keeps the remaining indices valid if an entry is removed
    // on the way.
    for (int i = desktopComponents.size(); --i >= 0;)
    {
        auto* onDesktop = desktopComponents[i];
        layoutComponent (*this, pass, onDesktop, false, screenComponent.get(), 0);

        for (int c = 0; c < onDesktop->getNumLayoutChildren(); ++c)
            layoutComponent (*this, pass, dynamic_cast<LayoutComponent*> (onDesktop->getLayoutChild (c)),
                             false, onDesktop, 1);
    }
}

// Works out the node's style again from its classes. It starts no layout pass itself, so a caller
// that needs new positions must ask for one. A null node is ignored, unlike in updateLayoutOf,
// where it stands for the body.
void LayoutManager::reapplyStylesOf (LayoutComponent* node, bool recursive)
{
    if (node == nullptr || postIfElsewhere (1, node, recursive, false, false, 0))
        return;

    if (auto* behaviour = node->getBehaviour())
    {
        auto& style = node->describedStyle;
        // A copy, because the list in the style is cleared before the classes are applied again.
        const auto classes = style.classes;
        style.reset (classes.isEmpty());

        if (!classes.isEmpty())
        {
            style.classes.clear();
            style.applyClassList (classes, styleClasses, true);
        }

        behaviour->applyStyle (style, currentSource, true);
    }

    // Children are visited even when the node itself has no behaviour to style.
    if (recursive)
        for (int i = 0; i < node->getNumLayoutChildren(); ++i)
            reapplyStylesOf (dynamic_cast<LayoutComponent*> (node->getLayoutChild (i)), true);
}

// The body is treated apart from its descendants because its size also sets that of the host.
// Without a body there is nothing to restyle.
void LayoutManager::reapplyStyles()
{
    if (body == nullptr || body->getBehaviour() == nullptr)
        return;

    // Starts from an empty style, so values that the classes no longer set do not linger.
    LayoutComponentStyle style;
    style.applyClassList (body->describedStyle.classes, styleClasses, true);
    body->describedStyle = style;
    const auto width = style.width.getValue(), height = style.height.getValue();

    if (hostComponent != nullptr)
        hostComponent->centreWithSize (width, height);

    body->setBounds (0, 0, width, height);
    body->getBehaviour()->applyStyle (style, currentSource, true);

    for (int i = 0; i < body->getNumLayoutChildren(); ++i)
        reapplyStylesOf (dynamic_cast<LayoutComponent*> (body->getLayoutChild (i)), true);
}

void LayoutManager::applyStyleClasses (LayoutComponentStyle& style, const juce::String& classText) const
{
    style.applyClassAttribute (classText, styleClasses, true);
}

} // namespace maquillage
