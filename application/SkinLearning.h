#pragma once

#include "engine/session/LearningSkin.h"

#include "skin/layout/LayoutManagerListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>
#include <vector>

namespace maquillage
{
class LayoutComponent;
class LayoutManager;
} // namespace maquillage

namespace torvane_program
{

/** The skin as controller learning sees it, over the program's layout manager: its body, its nodes with
    their action attributes and the nodes' style setters. A component that is no layout node (learning's own
    layer) keeps its full-size and visible styles here and takes them at each layout of the body. Message
    thread. */
class SkinLearning final : public torvane_engine::LearningSkin, private maquillage::LayoutManagerListener
{
public:
    SkinLearning();

    /** Leaves the layout manager it listens to. */
    ~SkinLearning() override;

    /** Listens to the manager's builds (null: to none); the manager must outlive this or be replaced. */
    void attach (maquillage::LayoutManager* manager);

    void addListener (Listener& listener) override;
    void removeListener (Listener& listener) override;
    juce::Component* getBodyComponent() override;
    void updateLayout() override;
    juce::Component* getComponent (const juce::String& id) override;
    bool isLayoutNode (const juce::Component& component) const override;
    int getNumLayoutChildren (juce::Component& node) override;
    juce::Component* getLayoutChild (juce::Component& node, int index) override;
    NodeAttributes getAttributes (const juce::Component& node) const override;
    void setFullSizeStyle (juce::Component& node) override;
    void setVisibleStyle (juce::Component& node, bool visible) override;

private:
    void layoutInitializationComplete (maquillage::LayoutManager*) override;
    void layoutWillBeReInitialized (maquillage::LayoutManager*, maquillage::SkinSource* const&) override;
    void applyPlainStyles();

    maquillage::LayoutManager* manager = nullptr;
    std::vector<Listener*> listeners;
    // Plain components that fill their parent, and plain components' visible styles; a component deleted
    // meanwhile is skipped.
    std::vector<juce::Component::SafePointer<juce::Component>> fullSize;
    std::vector<std::pair<juce::Component::SafePointer<juce::Component>, bool>> visibility;

    JUCE_DECLARE_NON_COPYABLE (SkinLearning)
};

} // namespace torvane_program
