// The layout manager's run-time edits of a built tree: the operations posted from other threads (scripts run
// on their own worker), look-ups, deleting and moving nodes, switch cases, bounds and the queries.

#include "skin/layout/LayoutManager.h"

#include "skin/layout/SkinDocumentParser.h"
#include "skin/layout/SkinManager.h"
#include "skin/layout/SkinSourceFile.h"
#include "skin/layout/SkinSourceZip.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"
#include "skin/touchbar/TouchbarManager.h"

#include <map>
#include <memory>
#include <optional>

namespace maquillage
{
namespace tree_edits
{
    // Length in milliseconds of an animated move; setComponentBounds is its user.
    constexpr int kMoveMs = 300;

    /** The arguments of a posted tree operation: texts by value, a node by safe pointer. */
    struct TreeEditPayload
    {
        // What first and second hold depends on the operation: modifyClasses puts the classes to
        // remove in first and those to add in second, a template argument has its name in first
        // and its value in second, appendChild has the element text in first.
        juce::String id, first, second;
        // Becomes null when the node is deleted while the message waits, so the handler can drop
        // the edit instead of touching a dead node.
        juce::Component::SafePointer<LayoutComponent> node;
        // setComponentVisible posts its visible flag in this field, not a wish for a new layout.
        bool updateLayout = false;
        bool animate = false;
        // The fade-out time in milliseconds for removeChild and removeAllChildren.
        int number = 0;
    };

    // True only on a thread other than the message thread. With no message manager at all the
    // answer is false, so the callers do their work directly instead of posting to a queue that
    // does not exist.
    bool isElsewhere()
    {
        auto* manager = juce::MessageManager::getInstanceWithoutCreating();
        return manager != nullptr && !manager->isThisTheMessageThread();
    }

    // Tells by the type code whether the payload is a TreeEditPayload. The cast in
    // handleTreeEditMessage relies on this, so a code inside the range that carries something else
    // has to be excluded here, as 8, 10 and 11 are.
    bool isPostedTreeEdit (int type)
    {
        return type >= LayoutManager::invokeMethodOperation &&
               type <= LayoutManager::removeAllChildrenOperation && type != 8 && type != 10 && type != 11;
    }

    /** A posted tree edit owns its arguments: one withdrawn with its listener (the layout gone before the
        message thread reached it) frees them as a delivered one does. */
    struct TreeEditMessage final : vice::MessageListener::Message
    {
        explicit TreeEditMessage (std::unique_ptr<TreeEditPayload> edit) : owned (std::move (edit))
        {
            // The base message sees only this bare pointer, while owned keeps the object alive.
            // Both end with the message, so a handler must not keep the pointer or delete it.
            payload = owned.get();
        }
        std::unique_ptr<TreeEditPayload> owned;
    };

    // Wraps the payload in a message that owns it. The type is set here together with the payload,
    // because the handler chooses its cast by the type alone.
    vice::MessageListener::MessagePtr makeMessage (int type, TreeEditPayload payload)
    {
        vice::MessageListener::MessagePtr message (
            new TreeEditMessage (std::make_unique<TreeEditPayload> (std::move (payload))));
        message->type = type;
        return message;
    }

    /** Posts the operation when called away from the message thread; true when it was posted. */
    bool postTreeEditIfElsewhere (LayoutManager& manager, int type, TreeEditPayload payload)
    {
        if (!isElsewhere())
            return false;

        manager.postMessage (makeMessage (type, std::move (payload)));
        return true;
    }

    // Gives the entry registered first under the key. A key that is missing and a key whose list
    // is empty both give null, so callers have one case to test.
    LayoutComponent* firstOf (const LayoutManager::LookupMap<LayoutComponent>& map, const juce::String& key)
    {
        auto found = map.find (key);
        return found != map.end() && !found->second.isEmpty() ? found->second.getFirst() : nullptr;
    }

    // Returns the list by value, so a caller can go through it while the registry changes under
    // the same key. An unknown key gives an empty list and, unlike operator[], adds no entry to
    // the map.
    template <typename Entry>
    juce::Array<Entry*> copyOf (const LayoutManager::LookupMap<Entry>& map, const juce::String& key)
    {
        auto found = map.find (key);
        return found != map.end() ? found->second : juce::Array<Entry*>();
    }

    // Ignores a null entry, an empty key and a key that still contains "{{". The tests come before
    // map[key], which would otherwise create an empty list for a refused key.
    template <typename Entry>
    void addOnce (Entry* entry, const juce::String& key, LayoutManager::LookupMap<Entry>& map)
    {
        if (entry == nullptr || key.isEmpty() || key.contains ("{{"))
            return;

        map[key].addIfNotAlreadyThere (entry);
    }

    /** Visits the subtree below root, children from the last to the first, depth first, each before its
        own children; visit answers false to skip what is below a component. */
    void walkBackwards (juce::Component& root, const std::function<bool (juce::Component&)>& visit)
    {
        // The child count is read when a level is entered, and a child's level is entered after
        // visit has seen that child. A visit may therefore remove something from the component it
        // is given, as switchCase does when it takes a widget out of a node.
        for (int i = root.getNumChildComponents(); --i >= 0;)
            if (auto* child = root.getChildComponent (i))
                if (visit (*child))
                    walkBackwards (*child, visit);
    }

    /** The widget of the node, taken out of it: removed from its children and forgotten. */
    std::unique_ptr<juce::Component> takeWidget (LayoutComponent& node)
    {
        auto* widget = node.getComponent();

        if (widget == nullptr)
            return {};

        // The widget leaves the node's child list before the node gives up its pointer; from then
        // on the returned pointer is the owner, and dropping it deletes the widget.
        node.removeChildComponent (widget);
        return std::unique_ptr<juce::Component> (node.detachComponent());
    }

    /** The ids a body element declares, with those of the documents it includes. */
    void listIds (SkinSource& source, const juce::XmlElement& element, juce::StringArray& ids,
                  juce::StringArray& chain)
    {
        for (auto* child : element.getChildIterator())
        {
            if (child->isTextElement())
                continue;

            const auto tag = child->getTagName();

            // These elements are passed over with all that is below them, so an id on an option or
            // inside a popover is not listed.
            if (tag == "option" || tag == "param" || tag == "popover" || tag == "pad-pin")
                continue;

            if (child->hasAttribute ("source"))
            {
                // The name on the chain includes the URL's parameters, so the same document with
                // other arguments counts as another link. A cycle that changes its arguments each
                // time is ended by the depth limit instead.
                const auto url = SkinSource::nameToUrl (child->getStringAttribute ("source"));
                const auto name = url.toString (true);

                // A cycle or a chain past the loader's depth contributes nothing, as the build refuses it.
                if (chain.contains (name) || chain.size() > LayoutManager::kMaxIncludeDepth)
                    continue;

                juce::String error;
                const auto text = source.loadTextWithArguments (url);

                // An include that loads as empty text or does not parse falls through to the code
                // below, where the element is listed like an ordinary one, with its own id and
                // children.
                if (auto document = text.isEmpty() ? nullptr : SkinDocumentParser::parse (text, error))
                {
                    if (auto* included = document->getChildByName ("body"))
                    {
                        // The name is on the chain only while its own body is listed. Removing it
                        // afterwards lets two siblings include the same document, which is a
                        // repetition and not a cycle.
                        chain.add (name);
                        listIds (source, *included, ids, chain);
                        chain.remove (chain.size() - 1);
                    }

                    // An element replaced by its document adds neither its own id nor its
                    // children, even when that document has no body.
                    continue;
                }
            }

            // An element's id goes in before those of its children, so the list follows document
            // order. Repeated ids are kept.
            if (child->hasAttribute ("id"))
                ids.add (child->getStringAttribute ("id"));

            listIds (source, *child, ids, chain);
        }
    }
} // namespace tree_edits

using namespace tree_edits;

//==================================================================================================
// Posting and answering.

bool LayoutManager::postClosureIfElsewhere (std::function<void()> run)
{
    // Returning false means nothing was posted and the caller must do the work itself; true means
    // the caller must return at once, since the same call will come again on the message thread.
    if (!isElsewhere())
        return false;

    postClosure (std::move (run));
    return true;
}

void LayoutManager::postClosure (std::function<void()> run)
{
    auto* closure = new ClosurePort::Closure();

    // A load that runs when the closure comes up finishes first: the closure is posted again after it.
    closure->run = [this, run = std::move (run)]
    {
        // The flag is tested when the closure runs, not when it is posted, as a load may start in
        // between. The lambda is not mutable, so run is copied into the next closure, and whatever
        // it captures must be copyable.
        if (loading)
            postClosure (run);
        else
            run();
    };

    closurePort.postMessage (vice::MessageListener::MessagePtr (closure));
}

void LayoutManager::runOnMessageThread (std::function<void()> work)
{
    // The function is passed as a copy because it is still needed when nothing was posted. On the
    // message thread it runs at once, even during a load, unlike a posted closure.
    if (!postClosureIfElsewhere (work))
        work();
}

void LayoutManager::handleTreeEditMessage (const Message& message)
{
    // Codes that are not posted by this class carry payloads of unknown type: they are left alone.
    if (!isPostedTreeEdit (message.type))
        return;

    // The message owns its payload and frees it after this call.
    auto* const edit = static_cast<TreeEditPayload*> (message.payload);

    if (edit == nullptr)
        return;

    // A load that runs finishes first. The operation is posted again as a new message: a waiter on the
    // original one is released now, as it would not have waited had it posted during the load.
    if (loading)
    {
        // The payload is moved into the new message. The old one still owns the emptied object and
        // frees it as usual.
        postMessage (makeMessage (message.type, std::move (*edit)));
        return;
    }

    // The calls below go to the same public methods that posted the edit. This runs on the message
    // thread, so they do not post again but do the work.
    switch (message.type)
    {
    case invokeMethodOperation:
        invokeMethod (edit->id, edit->first, edit->second, true);
        break;
    case addClassOperation:
        addClass (edit->id, edit->first, edit->updateLayout, edit->animate);
        break;
    case removeClassOperation:
        removeClass (edit->id, edit->first, edit->updateLayout, edit->animate);
        break;
    case modifyClassesOperation:
        modifyClasses (edit->id, edit->first, edit->second, edit->updateLayout, edit->animate);
        break;
    case setVisibleOperation:
        // A node deleted since the post gives null and the edit is dropped. The updateLayout field
        // carries the visible flag here.
        if (auto* node = edit->node.getComponent())
            setComponentVisible (node, edit->updateLayout, edit->animate);
        break;
    case setTemplateArgumentOperation:
        if (auto* node = edit->node.getComponent())
            setComponentTemplateArgument (node, edit->first, edit->second);
        break;
    case appendChildOperation:
        appendChild (edit->id, edit->first);
        break;
    case removeChildOperation:
        removeChild (edit->id, edit->number);
        break;
    case removeAllChildrenOperation:
        removeAllChildren (edit->id, edit->number);
        break;
    default:
        break;
    }
}

//==================================================================================================
// The registry.

void LayoutManager::registerComponent (LayoutComponent* node, bool resolve)
{
    registerComponent (node);

    // Callers that register several nodes can pass false and resolve the aliases once after the
    // last of them.
    if (resolve)
        resolveAliases();
}

void LayoutManager::unregisterComponent (LayoutComponent* node, bool recursive)
{
    if (node == nullptr)
        return;

    // The subtree goes first and the node last. A layout child that is not a LayoutComponent
    // becomes null in the cast and is turned away by the check above.
    if (recursive)
        for (int i = 0; i < node->getNumLayoutChildren(); ++i)
            unregisterComponent (dynamic_cast<LayoutComponent*> (node->getLayoutChild (i)), true);

    unregisterComponent (node);
}

void LayoutManager::registerAgainKeepingOrder (LayoutComponent* node)
{
    // Registering a node again (its widget or texts changed) adds only what is not there yet, so that its
    // place in every list stays and repeated edits do not grow the lists.
    if (node == nullptr)
        return;

    addOnce (node, node->getComponentID(), componentsByName);
    addOnce (node, node->getId().getText(), componentsById);

    // This map holds widgets, while the others hold nodes. A node whose widget is missing passes
    // null, which addOnce ignores.
    if (auto* behaviour = node->getBehaviour())
        addOnce (node->getComponent(), behaviour->getTypeName(), componentsByType);

    // The first character decides the map: "@gain" goes to componentsByAddressIn, "gain" to
    // componentsByAliasIn, in both cases with the full text as key.
    for (auto& text : node->getControlAddresses())
        addOnce (node, text, text.startsWithChar ('@') ? componentsByAddressIn : componentsByAliasIn);
}

//==================================================================================================
// Tree operations.

void LayoutManager::updateLayout (int stamp, bool animate)
{
    updateLayoutOf (nullptr, animate, false, false, stamp);
}

void LayoutManager::invokeMethod (const juce::String& id, const juce::String& method,
                                  const juce::String& arguments, bool asynchronous)
{
    // Only a call from another thread looks at asynchronous; on the message thread the method runs
    // before this returns. An id without a node, or a node without a behaviour, is ignored
    // silently.
    if (isElsewhere())
    {
        auto message = makeMessage (invokeMethodOperation, TreeEditPayload{id, method, arguments});

        // A script running inside a load must not wait for the message thread that is loading.
        if (asynchronous || loading)
            postMessage (message);
        else
            postMessageAndWait (message, kMessageThreadWaitMs);

        return;
    }

    if (auto* node = firstOf (componentsByName, id))
        if (auto* behaviour = node->getBehaviour())
            behaviour->invokeMethod (method, arguments);
}

// The common part of addClass and removeClass: changes the class list, rebuilds the style from it
// and hands it to the behaviour. It neither posts nor lays out, so callers must be on the message
// thread already, and they use the returned node to lay out. Null means no node has that id.
LayoutComponent* LayoutManager::editClasses (const juce::String& id, const juce::String& classes, bool adding,
                                             bool updateLayout)
{
    auto* node = firstOf (componentsByName, id);

    if (node == nullptr)
        return nullptr;

    auto& style = node->describedStyle;
    // Remembered before the style is rebuilt, so that an effect which disappears with a removed
    // class still leads to resetEffect below.
    const auto hadEffect = style.effect.isSet();
    TemplatedStringArray tokens;
    tokens.addTokens (classes, true);

    for (int i = 0; i < tokens.size(); ++i)
    {
        if (tokens[i].isEmpty())
            continue;

        // Adding skips what is there: a node with "a b" that is given "b c" ends with "a b c". The
        // tokens of a removal that the node does not have change nothing.
        if (!adding)
            style.classes.removeString (tokens[i].getText(), false);
        else if (!style.classes.contains (tokens[i].getText()))
            style.classes.add (tokens[i]);
    }

    // The style is built anew from the remaining classes, so that values a removed class had set
    // do not linger. The list has to be copied first, because it is the input of applyClassList
    // and is cleared two lines further down.
    const auto list = style.classes;
    style.reset (false);
    style.classes.clear();
    style.applyClassList (list, styleClasses, true);

    if (style.cursor.isSet())
        node->applyCursor();

    if (auto* behaviour = node->getBehaviour())
        behaviour->applyStyle (style, currentSource, updateLayout);

    if (adding)
        node->notifyStyleChanged();

    if (hadEffect || style.effect.isSet())
        node->resetEffect();

    return node;
}

void LayoutManager::addClass (const juce::String& id, const juce::String& classes, bool updateLayout,
                              bool animate)
{
    // The payload is filled by position: id, first, second, node, updateLayout, animate, number. A
    // change in the order of the struct's fields would alter every such call in this file.
    if (postTreeEditIfElsewhere (*this, addClassOperation, {id, classes, {}, nullptr, updateLayout, animate}))
        return;

    auto* node = editClasses (id, classes, true, updateLayout);

    if (node != nullptr && updateLayout)
        updateLayoutOf (node, animate, true, false, 0);
}

void LayoutManager::removeClass (const juce::String& id, const juce::String& classes, bool updateLayout,
                                 bool animate)
{
    if (postTreeEditIfElsewhere (*this, removeClassOperation,
                                 {id, classes, {}, nullptr, updateLayout, animate}))
        return;

    auto* node = editClasses (id, classes, false, updateLayout);

    if (node != nullptr && updateLayout)
    {
        // The layout starts at the parent, or at the body when the node has no parent node,
        // whereas addClass starts at the node itself.
        auto* ancestor = findParentLayoutComponent (node);
        updateLayoutOf (ancestor != nullptr ? ancestor : body.get(), animate, false, false, 0);
    }
}

void LayoutManager::modifyClasses (const juce::String& id, const juce::String& toRemove,
                                   const juce::String& toAdd, bool updateLayout, bool animate)
{
    // The pair is posted as one message, so no other posted edit can come between the removal and
    // the addition.
    if (postTreeEditIfElsewhere (*this, modifyClassesOperation,
                                 {id, toRemove, toAdd, nullptr, updateLayout, animate}))
        return;

    // The removal asks for no layout, which leaves a single one at the end of addClass, made with
    // the full new set of classes.
    removeClass (id, toRemove, false, false);
    addClass (id, toAdd, updateLayout, animate);
}

void LayoutManager::setComponentVisible (LayoutComponent* node, bool visible, bool animate)
{
    if (node == nullptr ||
        postTreeEditIfElsewhere (*this, setVisibleOperation, {{}, {}, {}, node, visible, animate}))
        return;

    // The flag is stored in the described style and the layout then runs from the parent, so the
    // node's neighbours are laid out along with it.
    node->describedStyle.visible = visible;
    auto* ancestor = findParentLayoutComponent (node);
    updateLayoutOf (ancestor != nullptr ? ancestor : body.get(), animate, false, false, 0);
}

bool LayoutManager::setComponentTemplateArgument (LayoutComponent* node, const juce::String& name,
                                                  const juce::String& value)
{
    if (node == nullptr)
        return false;

    // True here means only that the edit was posted. What the node answers later does not reach
    // the caller.
    if (postTreeEditIfElsewhere (*this, setTemplateArgumentOperation, {{}, name, value, node}))
        return true;

    return node->setTemplateArgument (name, value);
}

void LayoutManager::appendChild (const juce::String& id, const juce::String& elementText)
{
    if (postTreeEditIfElsewhere (*this, appendChildOperation, {id, elementText}))
        return;

    auto* node = firstOf (componentsByName, id);

    if (node == nullptr)
        return;

    juce::String error;
    // The wrapping element lets the text hold several elements side by side, such as "<a/><b/>",
    // which would not parse as one document. The wrapper itself is not built, only its children.
    // Text that does not parse leaves the tree as it was.
    auto wrapper = SkinDocumentParser::parse ("<block>" + elementText + "</block>", error);

    if (wrapper == nullptr)
        return;

    std::map<juce::String, juce::String> defaults;
    // The include chain starts with one empty entry, as it does in listSkinComponentIds.
    juce::StringArray chain ("");
    buildChildren (*wrapper, *node, defaults, chain, 1);

    const auto pass = nextLayoutPass();

    // The pass covers all layout children of the node, the earlier ones included, because the new
    // ones can change the room they have.
    for (int i = 0; i < node->getNumLayoutChildren(); ++i)
        layoutComponent (*this, pass, dynamic_cast<LayoutComponent*> (node->getLayoutChild (i)), false, node,
                         1);

    // buildChildren fills defaults with the switches it met and their default cases. A switch that
    // already stands on its default is left alone.
    for (auto& [switchId, defaultCase] : defaults)
        if (defaultCase != getCurrentSwitchCase (switchId))
            switchCase (switchId, defaultCase);

    resolveAliases();
}

void LayoutManager::removeChild (const juce::String& id, int fadeMilliseconds)
{
    if (postTreeEditIfElsewhere (*this, removeChildOperation,
                                 {id, {}, {}, nullptr, false, false, fadeMilliseconds}))
        return;

    // The id names the node to delete, not its parent. An unknown id gives null, which
    // deleteComponent ignores.
    deleteComponent (firstOf (componentsByName, id), fadeMilliseconds);
}

void LayoutManager::removeAllChildren (const juce::String& id, int fadeMilliseconds)
{
    if (postTreeEditIfElsewhere (*this, removeAllChildrenOperation,
                                 {id, {}, {}, nullptr, false, false, fadeMilliseconds}))
        return;

    auto* node = firstOf (componentsByName, id);

    if (node == nullptr)
        return;

    // The children are taken from a list made first, so that the fade-out proxies the deletions leave in
    // the node are not taken for children; the node's own widget stays.
    juce::Array<juce::Component::SafePointer<juce::Component>> children;

    for (int i = 0; i < node->getNumLayoutChildren(); ++i)
        if (auto* child = node->getLayoutChild (i); child != node->getComponent())
            children.add (child);

    for (int i = children.size(); --i >= 0;)
    {
        auto* child = children.getReference (i).getComponent();

        // Deleting one child may have deleted or moved another one of the list. The safe pointer
        // shows the first case, the parent test the second.
        if (child == nullptr || child->getParentComponent() != node)
            continue;

        if (dynamic_cast<LayoutComponent*> (child) != nullptr)
        {
            deleteComponent (child, fadeMilliseconds);
        }
        else
        {
            // A child that is not a layout node goes at once, without a fade.
            node->removeChildComponent (child);
            delete child;
        }
    }
}

void LayoutManager::showComponent (juce::Component* component, bool visible, bool animate)
{
    applyVisibility (*this, component, visible, animate);
}

//==================================================================================================
// Look-ups.

LayoutComponent* LayoutManager::getComponent (const juce::String& key, bool preferNamed)
{
    return answerOnMessageThread<LayoutComponent*> (
        [this, key, preferNamed]() -> LayoutComponent*
        {
            if (!preferNamed)
                return firstOf (componentsByName, key);

            // With preferNamed, only a node with a non-empty component name will do. If the key
            // has nodes but none is named, the answer is null and not the first unnamed one.
            for (auto* node : copyOf (componentsByName, key))
                if (node->getComponentName().isNotEmpty())
                    return node;

            return nullptr;
        },
        nullptr);
}

juce::Array<LayoutComponent*> LayoutManager::getComponentsByName (const juce::String& key) const
{
    // The result is a copy of the list: nodes registered or removed later do not show in it.
    return copyOf (componentsByName, key);
}

juce::Array<LayoutComponent*> LayoutManager::getComponentsById (const juce::String& key) const
{
    return copyOf (componentsById, key);
}

juce::Array<juce::Component*> LayoutManager::getComponentsByType (const juce::String& typeName) const
{
    return copyOf (componentsByType, typeName);
}

juce::Component* LayoutManager::getFirstComponentOfType (const juce::String& typeName) const
{
    auto list = copyOf (componentsByType, typeName);
    return list.isEmpty() ? nullptr : list.getFirst();
}

LayoutComponent* LayoutManager::findSwitchCase (const juce::String& switchId, const juce::String& caseId,
                                                juce::Component* start) const
{
    // An empty case id finds nothing. switchCase relies on this: a switch without a recorded case
    // gives an empty id, so no old case is found and the switch is refused.
    if (switchId.isEmpty() || caseId.isEmpty())
        return nullptr;

    if (start == nullptr)
        start = body.get();

    if (start == nullptr)
        return nullptr;

    // Searches depth first from the last child to the first, testing a child before what is below
    // it. The start itself is not tested. Components that are not layout nodes are searched
    // through as well.
    for (int i = start->getNumChildComponents(); --i >= 0;)
    {
        auto* child = start->getChildComponent (i);
        auto* node = dynamic_cast<LayoutComponent*> (child);

        if (node != nullptr && node->switchId == switchId && node->switchCaseId == caseId)
            return node;

        if (auto* found = findSwitchCase (switchId, caseId, child))
            return found;
    }

    return nullptr;
}

juce::String LayoutManager::getCurrentSwitchCase (const juce::String& switchId) const
{
    auto found = switchCases.find (switchId);
    return found != switchCases.end() ? found->second : juce::String();
}

//==================================================================================================
// Deleting, moving, switching.

void LayoutManager::takeOutOfOwnership (juce::Component& component, juce::Array<LayoutComponent*>& taken)
{
    // Children come before their parent: if A holds B and B holds C, the list becomes C, B, A.
    // Deleting in that order never reaches a node through a parent that is already gone.
    for (int i = 0; i < component.getNumChildComponents(); ++i)
        takeOutOfOwnership (*component.getChildComponent (i), taken);

    if (auto* node = dynamic_cast<LayoutComponent*> (&component))
        if (ownedNodes.contains (node))
        {
            // Passing false takes the node out of ownedNodes without deleting it. Ownership moves
            // to the caller, which has to delete everything in taken.
            ownedNodes.removeObject (node, false);
            taken.add (node);
        }
}

// Removes a component with its whole subtree. The order matters: start the fade, leave the parent,
// bring back a desktop window, take the nodes out of ownership, unregister them, stop their
// animations, and delete last. The registry and ownedNodes hold plain pointers, so they must be
// cleared while the nodes still exist.
void LayoutManager::deleteComponent (juce::Component* component, int fadeOutMilliseconds)
{
    if (component == nullptr)
        return;

    if (isElsewhere())
    {
        // The safe pointer turns null if the component dies before the closure runs, and the
        // repeated call then does nothing.
        postClosureIfElsewhere (
            [this, safe = juce::Component::SafePointer<juce::Component> (component), fadeOutMilliseconds]
            { deleteComponent (safe.getComponent(), fadeOutMilliseconds); });
        return;
    }

    auto* parentNode = dynamic_cast<LayoutComponent*> (component->getParentComponent());
    auto& animator = juce::Desktop::getInstance().getAnimator();

    // The fade runs on a snapshot that the animator puts into the parent, so the node leaves at once.
    if (fadeOutMilliseconds > 0)
        animator.fadeOut (component, fadeOutMilliseconds);

    if (parentNode != nullptr)
        parentNode->removeChildComponent (component);

    // A desktop window laid out from this node goes with it.
    for (int i = 0; i < desktopComponentParents.size(); ++i)
    {
        if (static_cast<juce::Component*> (desktopComponentParents[i]) != component)
            continue;

        auto* onDesktop = desktopComponents[i];
        onDesktop->removeFromDesktop();
        onDesktop->removeComponentListener (this);
        // The window becomes a child of the component before takeOutOfOwnership runs, so its nodes
        // are collected, unregistered and deleted with the rest.
        component->addChildComponent (onDesktop, -1);
        // The two arrays are parallel, so the same index has to leave both, or later windows would
        // be matched with the wrong parents.
        desktopComponents.remove (i);
        desktopComponentParents.remove (i);
        break;
    }

    juce::Array<LayoutComponent*> taken;
    takeOutOfOwnership (*component, taken);
    auto* node = dynamic_cast<LayoutComponent*> (component);
    unregisterComponent (node, true);

    // Cancelling the node's own fade would end it at once: only what is below it stops.
    if (fadeOutMilliseconds > 0)
        for (int i = 0; i < component->getNumChildComponents(); ++i)
            cancelAnimations (component->getChildComponent (i), true);
    else
        cancelAnimations (component, true);

    if (node != nullptr && node == body.get())
        componentBeingDeleted (*component);

    // The nodes owned here were taken out of ownership with the subtree, deepest first; a component that was
    // not among them (the body, or one made elsewhere and handed over) is deleted first.
    if (!taken.contains (node))
        delete component;

    for (auto* doomed : taken)
        delete doomed;
}

void LayoutManager::moveComponent (const juce::String& name, const juce::String& newParentId,
                                   const juce::String& afterId, const juce::String& secondId)
{
    if (postClosureIfElsewhere ([this, name, newParentId, afterId, secondId]
                                { moveComponent (name, newParentId, afterId, secondId); }))
        return;

    // Several nodes can share the id, for instance one in each switch case. The first choice is
    // one that is showing on screen, then one whose described style and those of its parents are
    // visible, and last the first one registered under that name.
    const auto candidates = copyOf (componentsById, newParentId);
    LayoutComponent* parent = nullptr;

    for (auto* candidate : candidates)
        if (parent == nullptr && candidate->isShowing() && candidate->describedStyle.visible.getValue())
            parent = candidate;

    for (auto* candidate : candidates)
        if (parent == nullptr && isVisibleInTree (candidate))
            parent = candidate;

    if (parent == nullptr)
        parent = firstOf (componentsByName, newParentId);

    auto* node = firstOf (componentsByName, name);

    // A node put into itself or its own subtree would make a cycle of components.
    if (parent == nullptr || node == nullptr || node == parent || node->isParentOf (parent))
        return;

    // The node leaves its old parent before the index is worked out, since the parent may stay the
    // same. With children a, b, c, moving a after c leaves b, c; c is at 1, so a goes to 2, the
    // end.
    if (auto* oldParent = dynamic_cast<LayoutComponent*> (node->getParentComponent()))
        oldParent->removeChildComponent (node);

    int index = -1;

    // afterId wins when both ids are given. If it is not a child of the parent, the look-up gives
    // -1 and the index 0, so the node goes first. With neither id the index stays -1 and the node
    // goes last.
    if (afterId.isNotEmpty())
        index = parent->getIndexOfChildComponent (firstOf (componentsByName, afterId)) + 1;
    else if (secondId.isNotEmpty())
        index = parent->getIndexOfChildComponent (firstOf (componentsByName, secondId)) - 1;

    parent->addChildComponent (node, index);

    const auto pass = nextLayoutPass();

    for (int i = 0; i < parent->getNumLayoutChildren(); ++i)
        layoutComponent (*this, pass, dynamic_cast<LayoutComponent*> (parent->getLayoutChild (i)), false,
                         parent, 1);
}

// Shows another case of a switch and carries live widgets over to it, so that they keep their
// state. If a node "list" in the old case holds a widget and a node "list" in the new case has
// none, the widget moves across. Nothing changes unless both cases are found in the tree.
void LayoutManager::switchCase (const juce::String& switchId, const juce::String& caseId)
{
    if (postClosureIfElsewhere ([this, switchId, caseId] { switchCase (switchId, caseId); }))
        return;

    auto* oldCase = findSwitchCase (switchId, getCurrentSwitchCase (switchId), body.get());
    auto* newCase = findSwitchCase (switchId, caseId, body.get());

    if (oldCase == nullptr || newCase == nullptr)
        return;

    // 2. The ids of the new case's nodes that wait for a widget; nested switches keep their own.
    juce::StringArray wanted;
    walkBackwards (*newCase,
                   [&wanted, &switchId] (juce::Component& child)
                   {
                       auto* node = dynamic_cast<LayoutComponent*> (&child);

                       if (node == nullptr)
                           return true;

                       // Returning false skips the nested switch with its subtree, so its nodes do
                       // not draw widgets away from elsewhere.
                       if (node->switchId.isNotEmpty() && node->switchId != switchId)
                           return false;

                       if (node->getComponent() == nullptr)
                           wanted.add (node->getComponentID());

                       return true;
                   });

    // 3 and 4. The widgets under those ids: from the old case first, then from wherever they are.
    std::map<juce::String, std::unique_ptr<juce::Component>> widgets;

    walkBackwards (*oldCase,
                   [&wanted, &widgets] (juce::Component& child)
                   {
                       auto* node = dynamic_cast<LayoutComponent*> (&child);

                       if (node != nullptr && node->getComponent() != nullptr &&
                           wanted.contains (node->getComponentID()))
                       {
                           const auto id = node->getComponentID();
                           widgets[id] = takeWidget (*node);
                           // Removes every occurrence of the id, so a second node with the same id
                           // in the old case keeps its widget. Otherwise that widget would replace
                           // the first one in the map and delete it.
                           wanted.removeString (id);
                       }

                       return true;
                   });

    // What is left in wanted was not found in the old case. An id can stand here twice, so the map
    // is checked before a second widget would be taken for it.
    for (auto& id : wanted)
        if (auto* holder = getComponent (id, true); holder != nullptr && holder->getComponent() != nullptr)
            if (widgets.find (id) == widgets.end())
                widgets[id] = takeWidget (*holder);

    // 5. The new case's widget-less nodes take them.
    walkBackwards (*newCase,
                   [this, &widgets] (juce::Component& child)
                   {
                       auto* node = dynamic_cast<LayoutComponent*> (&child);

                       if (node == nullptr || node->getComponent() != nullptr)
                           return true;

                       auto found = widgets.find (node->getComponentID());

                       if (found != widgets.end() && found->second != nullptr)
                       {
                           // The entry is erased once its widget has moved, so of several nodes
                           // with one id only the first visited gets it. Registering again enters
                           // the widget's type under the node that now has a behaviour for it.
                           node->setComponent (std::move (found->second));
                           widgets.erase (found);
                           registerAgainKeepingOrder (node);
                       }

                       return true;
                   });

    resolveAliases();
    switchCases[switchId] = caseId;
    // Hide first, then show: when the requested case is the current one, both pointers are the
    // same node and the last write leaves it visible.
    oldCase->describedStyle.visible = false;
    newCase->describedStyle.visible = true;
    updateLayoutOf (findParentLayoutComponent (oldCase), false, false, false, 0);
}

void LayoutManager::setComponentBounds (LayoutComponent* node, int x, int y, int width, int height,
                                        bool animate)
{
    // Nothing moves while componentMotionPrevented is set, nor does a node whose isOnDesktop value
    // is 2 or more.
    if (node == nullptr || componentMotionPrevented || node->describedStyle.isOnDesktop.getValue() >= 2)
        return;

    const juce::Rectangle<int> bounds (x, y, width, height);

    // The node itself is animated, not a snapshot, at an even speed and towards full opacity.
    if (animate && animationsEnabled)
        juce::Desktop::getInstance().getAnimator().animateComponent (node, bounds, 1.0f, kMoveMs, false, 1.0,
                                                                     1.0);
    else
        node->setBounds (bounds);
}

void LayoutManager::cancelAnimations (juce::Component* component, bool recursive)
{
    if (component == nullptr)
        return;

    if (recursive)
        for (int i = 0; i < component->getNumChildComponents(); ++i)
            cancelAnimations (component->getChildComponent (i), true);

    // Passing true puts the component at the animation's end position, so a cancelled move does
    // not leave it halfway.
    juce::Desktop::getInstance().getAnimator().cancelAnimation (component, true);
}

void LayoutManager::registerComponentType (std::unique_ptr<juce::Component> prototype, const juce::String& id)
{
    if (prototype == nullptr)
        return;

    // The factory is given the bare pointer first, because the move in the next line empties
    // prototype. prebuiltComponents keeps the object alive afterwards.
    componentFactory.registerComponent (prototype.get(), id);
    prebuiltComponents.push_back (std::move (prototype));
}

//==================================================================================================
// Queries and forwards.

bool LayoutManager::isMouseOver (const juce::String& name)
{
    return answerOnMessageThread<bool> (
        [this, name]
        {
            auto* node = firstOf (componentsByName, name);
            auto* widget = node != nullptr ? node->getComponent() : nullptr;

            if (widget == nullptr)
                return false;

            // Passing true counts the widget's children too. The check below covers only the last
            // mouse source, and there the widget itself must be the component under the pointer.
            if (widget->isMouseOver (true))
                return true;

            auto& desktop = juce::Desktop::getInstance();
            const auto sources = desktop.getNumMouseSources();
            return sources > 0 && desktop.getMouseSource (sources - 1)->getComponentUnderMouse() == widget;
        },
        false);
}

bool LayoutManager::isVisibleInTree (const LayoutComponent* node)
{
    // Reads the described flags, not what is on screen, and climbs until a parent is not a layout
    // node. A single hidden ancestor makes the answer false, and so does a null node.
    for (auto* up = node; up != nullptr; up = dynamic_cast<const LayoutComponent*> (up->getParentComponent()))
        if (!up->describedStyle.visible.getValue())
            return false;

    return node != nullptr;
}

juce::StringArray LayoutManager::listSkinComponentIds (SkinSource& source)
{
    juce::String error;
    const auto text = source.loadApplicationDocument();
    auto root = text.isEmpty() ? nullptr : SkinDocumentParser::parse (text, error);
    auto* skinBody = root != nullptr ? root->getChildByName ("body") : nullptr;

    if (skinBody == nullptr)
        return {};

    juce::StringArray ids;

    if (skinBody->hasAttribute ("id"))
        ids.add (skinBody->getStringAttribute ("id"));

    // The empty first entry makes the chain length equal the nesting level: the first include sees
    // a length of 1, the second 2, so kMaxIncludeDepth nested includes are still followed.
    juce::StringArray chain ("");
    listIds (source, *skinBody, ids, chain);
    return ids;
}

std::unique_ptr<juce::StringArray> LayoutManager::getSkinComponentIds() const
{
    auto* skins = SkinManager::getInstance();
    auto* source = skins != nullptr ? skins->getCurrentSkinSource() : nullptr;

    // Null means there is no current skin to ask. A skin whose document has no readable body gives
    // an empty list instead.
    if (source == nullptr)
        return {};

    return std::make_unique<juce::StringArray> (listSkinComponentIds (*source));
}

std::unique_ptr<juce::StringArray> LayoutManager::getSkinComponentIds (const juce::String& path)
{
    // juce::File expects an absolute path, so a relative one is resolved against the working
    // directory first.
    const auto file = juce::File::isAbsolutePath (path)
                          ? juce::File (path)
                          : juce::File::getCurrentWorkingDirectory().getChildFile (path);
    std::unique_ptr<SkinSource> source;

    // A folder or an .xml file is read as a file skin and a .zip as an archive. Any other path, or
    // one that does not exist, leaves source null and the result is null.
    if (file.isDirectory() || (file.existsAsFile() && file.hasFileExtension ("xml")))
        source = std::make_unique<SkinSourceFile> (file.getFullPathName(), -1);
    else if (file.existsAsFile() && file.hasFileExtension ("zip"))
        source = std::make_unique<SkinSourceZip> (file.getFullPathName(), -1);

    if (source == nullptr)
        return {};

    return std::make_unique<juce::StringArray> (listSkinComponentIds (*source));
}

bool LayoutManager::setTemplateArgument (const juce::String& name, const juce::String& key,
                                         const juce::String& value)
{
    // The node is looked up first, and an unknown name gives null and so false. From another
    // thread, true means only that the edit was posted.
    return setComponentTemplateArgument (getComponent (name, false), key, value);
}

void LayoutManager::setActiveTouchbar (const juce::String& name)
{
    if (postClosureIfElsewhere ([this, name] { setActiveTouchbar (name); }))
        return;

    if (touchbarManager != nullptr)
        touchbarManager->setActiveTouchbar (name);
}

juce::String LayoutManager::getInternalValueOr (const juce::String& key, const juce::String& defaultText)
{
    // The default serves twice, for a missing key and as the fallback handed to
    // answerOnMessageThread. A key stored with an empty text gives that empty text, not the
    // default.
    return answerOnMessageThread<juce::String> (
        [this, key, defaultText]
        { return internalSettings->containsKey (key) ? internalSettings->getText (key) : defaultText; },
        defaultText);
}

void LayoutManager::storeInternalValue (const juce::String& key, const juce::String& text)
{
    // From another thread this returns before the value is stored.
    if (postClosureIfElsewhere ([this, key, text] { setInternalValue (key, text); }))
        return;

    setInternalValue (key, text);
}

juce::String LayoutManager::getActiveTouchbar()
{
    // Without a touchbar manager the answer is an empty string.
    return answerOnMessageThread<juce::String> (
        [this] { return touchbarManager != nullptr ? touchbarManager->getActiveTouchbar() : juce::String(); },
        {});
}

} // namespace maquillage
