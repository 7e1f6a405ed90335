/*
 * Lets controller learning run against an in-memory component tree and a list of mappings, with no
 * real skin or MIDI device. A test adds nodes and mappings, then load() announces the layout and
 * runs updateLayout(). Styles set by the learning code are only recorded and take effect at the
 * next updateLayout(). A mapping's learn() makes the component it is given modal, and the end of
 * that state reports back unless the returned Learn object went first. Changes to the mappings
 * reach connected receivers only when the test calls notifyChange().
 */
#pragma once

// Doubles of the skin and the MIDI set-up as controller learning sees them, for the learning tests.

#include "engine/session/ControlLearningLayer.h"
#include "engine/session/LearningMidiSetup.h"
#include "engine/session/LearningSkin.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace learning_doubles
{

/** A skin whose body is a plain component tree on the desktop; every node registered here is a layout node.
 */
class SkinDouble : public torvane_engine::LearningSkin
{
public:
    SkinDouble (int width, int height)
    {
        body.setComponentID ("body");
        body.setBounds (0, 0, width, height);
        body.setOpaque (false);
        // The body counts as a layout node too, so getComponent ("body") finds it.
        layoutNodes.insert (&body);
    }

    // Removing a body that was never loaded does nothing, so a test may skip load().
    ~SkinDouble() override { body.removeFromDesktop(); }

    /** Puts the body on the desktop and tells the listeners that the skin is loaded. */
    void load()
    {
        // The desktop gives the tree a peer; without one isShowing() would be false for the body
        // and its children.
        body.addToDesktop (0);
        body.setVisible (true);
        // Set before the listeners are told, so that getBodyComponent() already answers with the
        // body inside their callback.
        hasBody = true;

        // Walks a copy, because a listener may add or remove listeners while being told. One
        // removed during the round is still called, so it must outlive the round.
        for (auto* listener : std::vector<Listener*> (listeners))
            listener->layoutInitializationComplete();

        // Comes after the listeners so that styles they set in their callback are applied at once.
        updateLayout();
    }

    /** Tells the listeners that the skin is about to be replaced, then drops the body. */
    void unload()
    {
        for (auto* listener : std::vector<Listener*> (listeners))
            listener->layoutWillBeReInitialized();

        // Cleared last, so listeners can still reach the body to clean up. The component keeps its
        // nodes and its place on the desktop, and a later load() offers the same tree again.
        hasBody = false;
    }

    /** A layout node child of the parent (the body by default) with its mapping attributes. */
    juce::Component& addNode (const juce::String& id, juce::Rectangle<int> bounds, NodeAttributes attributes,
                              juce::Component* parent = nullptr)
    {
        // Each node is allocated on its own, so the returned reference stays valid when the vector
        // grows.
        auto& node = *nodes.emplace_back (std::make_unique<juce::Component>());
        node.setComponentID (id);
        node.setBounds (bounds);
        (parent != nullptr ? *parent : body).addAndMakeVisible (node);
        layoutNodes.insert (&node);
        attributesOf[&node] = std::move (attributes);
        return node;
    }

    static NodeAttributes clickingTo (const juce::String& address, const juce::String& hint = {})
    {
        NodeAttributes attributes;
        // The address is the second entry; the first is left empty.
        attributes.mouseAddresses = {"", address};
        attributes.mappingHint = hint;
        return attributes;
    }

    // Listeners are not owned. One added twice is told twice, while removeListener() takes out
    // both entries.
    void addListener (Listener& listener) override { listeners.push_back (&listener); }

    void removeListener (Listener& listener) override
    {
        listeners.erase (std::remove (listeners.begin(), listeners.end(), &listener), listeners.end());
    }

    juce::Component* getBodyComponent() override { return hasBody ? &body : nullptr; }

    void updateLayout() override
    {
        ++layouts;

        for (auto& [node, visible] : visibleStyle)
        {
            if (node == nullptr)
                continue;

            // The walk is over visibleStyle, so a full-size node is resized only if it has a
            // visible style as well. In a 300 by 200 parent it gets the bounds 0, 0, 300, 200.
            if (std::find (fullSize.begin(), fullSize.end(), node.getComponent()) != fullSize.end() &&
                node->getParentComponent() != nullptr)
                node->setBounds (node->getParentComponent()->getLocalBounds());

            node->setVisible (visible);
        }
    }

    juce::Component* getComponent (const juce::String& id) override
    {
        // The set is ordered by pointer, not by insertion, so ids should be unique: with
        // duplicates, which node is found is not defined.
        for (auto* node : layoutNodes)
            if (node->getComponentID() == id)
                return node;

        return nullptr;
    }

    bool isLayoutNode (const juce::Component& component) const override
    {
        // The cast only matches the set's key type; the component is not changed.
        return layoutNodes.count (const_cast<juce::Component*> (&component)) != 0;
    }

    // Counts all child components, also those put into the tree without addNode(); isLayoutNode()
    // tells the two apart.
    int getNumLayoutChildren (juce::Component& node) override { return node.getNumChildComponents(); }

    juce::Component* getLayoutChild (juce::Component& node, int index) override
    {
        return node.getChildComponent (index);
    }

    NodeAttributes getAttributes (const juce::Component& node) const override
    {
        // A node without registered attributes, such as the body, gets default ones.
        const auto found = attributesOf.find (const_cast<juce::Component*> (&node));
        return found != attributesOf.end() ? found->second : NodeAttributes();
    }

    void setFullSizeStyle (juce::Component& node) override
    {
        if (std::find (fullSize.begin(), fullSize.end(), &node) == fullSize.end())
            fullSize.emplace_back (&node);
    }

    void setVisibleStyle (juce::Component& node, bool visible) override
    {
        // One entry is kept per live node and the last call before a layout wins: true followed by
        // false leaves a single entry with false. The entry of a deleted node has become null and
        // cannot match.
        for (auto& [known, shown] : visibleStyle)
        {
            if (known == &node)
            {
                shown = visible;
                return;
            }
        }

        visibleStyle.emplace_back (&node, visible);
    }

    // Declared before the nodes and so destroyed after them, which lets each child detach from a
    // parent that still exists.
    juce::Component body;
    std::vector<std::unique_ptr<juce::Component>> nodes;
    std::set<juce::Component*> layoutNodes;
    std::map<juce::Component*, NodeAttributes> attributesOf;
    // Styled nodes are held weakly, as the skin holds them: a learning object deleted while the skin stays
    // takes its layer with it, and the next layout must not touch it.
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, bool>> visibleStyle;
    std::vector<juce::Component::SafePointer<juce::Component>> fullSize;
    std::vector<Listener*> listeners;
    bool hasBody = false;
    int layouts = 0;
};

class ControllerDouble : public torvane_engine::LearnableController
{
public:
    ControllerDouble (juce::String controllerName, bool builtin)
        : name (std::move (controllerName)), isBuiltIn (builtin)
    {
    }

    bool isBuiltin() const override { return isBuiltIn; }
    juce::String getName() const override { return name; }

    const juce::String name;
    const bool isBuiltIn;
};

/** A controller mapping whose learn records the address and puts the layer in its modal state. */
class MappingDouble : public torvane_engine::LearnableControllerMapping
{
public:
    MappingDouble (juce::String input, bool isPluggedNow)
        : inputName (std::move (input)), plugged (isPluggedNow)
    {
    }

    juce::String getMidiInputName() const override { return inputName; }
    bool isPlugged() const override { return plugged.load(); }
    core::Ref<torvane_engine::LearnableController> getController() const override { return controller; }

    std::unique_ptr<Learn> learn (const control::ControlAddress& address, juce::Component& modal,
                                  const juce::String& hint, std::function<void()> ended) override
    {
        // Recorded before onLearn runs, so the hook can already look at the new entry. Addresses
        // and hints grow together: hints[i] belongs to learned[i].
        learned.push_back (address);
        hints.add (hint);

        if (onLearn)
            onLearn (address);

        // As the MIDI learn does: ended comes once the modal state ends, unless the learn went first.
        struct Underway : Learn
        {
            // JUCE calls modal callbacks later, from the message loop, not inside
            // exitModalState(). By then the token has gone with this object, so ended is not
            // called for a learn that was dropped.
            ~Underway() override
            {
                if (shown != nullptr)
                    shown->exitModalState (0);
            }
            // Only its lifetime matters, not its value: the modal callback holds it weakly to see
            // whether this learn still exists.
            std::shared_ptr<bool> token = std::make_shared<bool> (true);
            // Held weakly because the modal component belongs to the caller and may be deleted
            // before the learn.
            juce::Component::SafePointer<juce::Component> shown;
        };
        auto underway = std::make_unique<Underway>();
        underway->shown = &modal;
        // The first argument takes the keyboard focus; the last one, false, keeps JUCE from
        // deleting the component when the modal state ends.
        modal.enterModalState (
            true,
            juce::ModalCallbackFunction::create (
                [alive = std::weak_ptr<bool> (underway->token), ended = std::move (ended)] (int)
                {
                    if (!alive.expired() && ended)
                        ended();
                }),
            false);
        return underway;
    }

    const juce::String inputName;
    // Atomic, so a test can plug or unplug on one thread while another asks isPlugged().
    std::atomic<bool> plugged;
    core::Ref<torvane_engine::LearnableController> controller;
    std::vector<control::ControlAddress> learned;
    juce::StringArray hints;
    std::function<void (const control::ControlAddress&)> onLearn;
};

class MidiSetupDouble : public torvane_engine::LearningMidiSetup
{
public:
    // The list keeps the mapping alive behind the returned reference. Receivers are not told; call
    // notifyChange() for that.
    MappingDouble& add (const juce::String& input, bool plugged)
    {
        mappings.push_back (new MappingDouble (input, plugged));
        return *mappings.back();
    }

    /** Fires the change trigger on the calling thread. */
    void notifyChange()
    {
        // Walks the live list, so process() must not connect or disconnect a receiver, which would
        // invalidate the iteration.
        for (auto* receiver : receivers)
            receiver->process();
    }

    int getNumControllerMappings() const override { return (int)mappings.size(); }

    core::Ref<torvane_engine::LearnableControllerMapping> getControllerMapping (int index) const override
    {
        // An index outside the list gives a null reference.
        return index >= 0 && index < (int)mappings.size() ? mappings[(size_t)index].get() : nullptr;
    }

    bool connectChangeTrigger (ChangeReceiver& receiver) override
    {
        // A receiver is held once: the first connect returns true, a repeat returns false and
        // changes nothing.
        if (std::find (receivers.begin(), receivers.end(), &receiver) != receivers.end())
            return false;

        receivers.push_back (&receiver);
        return true;
    }

    void disconnectChangeTrigger (ChangeReceiver& receiver) override
    {
        receivers.erase (std::remove (receivers.begin(), receivers.end(), &receiver), receivers.end());
    }

    core::Ref<torvane_engine::LearnableController>
    duplicateController (torvane_engine::LearnableController& current,
                         torvane_engine::LearnableControllerMapping& mapping) override
    {
        // Only names recorded by bind() count as taken; a controller that a test assigns to a
        // mapping directly is not among them.
        const auto name = makeCopyName (current.getName(), [this] (const juce::String& candidate)
                                        { return controllerNames.contains (candidate); });
        return bind (mapping, new ControllerDouble (name, false));
    }

    core::Ref<torvane_engine::LearnableController>
    createCustomController (torvane_engine::LearnableControllerMapping& mapping) override
    {
        return bind (mapping, new ControllerDouble ("New Controller", false));
    }

    // Replaces the mapping's controller and records the new name; the name of the replaced one
    // stays recorded. The mapping must be a MappingDouble, otherwise the reference cast throws
    // std::bad_cast.
    core::Ref<torvane_engine::LearnableController> bind (torvane_engine::LearnableControllerMapping& mapping,
                                                         torvane_engine::LearnableController* controller)
    {
        controllerNames.add (controller->getName());
        dynamic_cast<MappingDouble&> (mapping).controller = controller;
        return controller;
    }

    std::vector<core::Ref<MappingDouble>> mappings;
    std::vector<ChangeReceiver*> receivers;
    juce::StringArray controllerNames;
};

} // namespace learning_doubles
