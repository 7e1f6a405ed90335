/*
 * Lets controller learning work on the skin through plain components, casting each to a layout
 * node where node data is needed. Styles take two routes: a layout node stores its own, while
 * another component is remembered in two lists and styled by applyPlainStyles. That runs after
 * updateLayout and after each completed build, so a style set on a plain component shows only
 * then. Without a manager the queries answer null and updateLayout does nothing.
 */
#include "application/SkinLearning.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"

#include <algorithm>

namespace torvane_program
{
namespace
{
    maquillage::LayoutComponent* asNode (juce::Component& component)
    {
        return dynamic_cast<maquillage::LayoutComponent*> (&component);
    }
} // namespace

SkinLearning::SkinLearning() : maquillage::LayoutManagerListener (false) {}

SkinLearning::~SkinLearning()
{
    attach (nullptr);
}

void SkinLearning::attach (maquillage::LayoutManager* newManager)
{
    // The old manager is left before the new one is joined, so attaching the same manager twice
    // still leaves one registration. Null just detaches, which is how the destructor uses it.
    if (manager != nullptr)
        manager->removeListener (this);

    manager = newManager;

    if (manager != nullptr)
        manager->addListener (this);
}

void SkinLearning::addListener (Listener& listener)
{
    // A listener added twice is kept once, so it gets each event once and one removal is enough.
    if (std::find (listeners.begin(), listeners.end(), &listener) == listeners.end())
        listeners.push_back (&listener);
}

void SkinLearning::removeListener (Listener& listener)
{
    listeners.erase (std::remove (listeners.begin(), listeners.end(), &listener), listeners.end());
}

juce::Component* SkinLearning::getBodyComponent()
{
    return manager != nullptr ? manager->getBodyComponent() : nullptr;
}

void SkinLearning::updateLayout()
{
    if (manager == nullptr || !manager->hasBody())
        return;

    manager->updateLayoutOf (nullptr, false, false, true, 0);
    // This must follow the layout, because the plain components copy their parents' new sizes.
    applyPlainStyles();
}

void SkinLearning::applyPlainStyles()
{
    // Local bounds start at 0, 0: in a parent of 300 x 200 placed at 40, 20 the component gets 0,
    // 0, 300, 200. A component without a parent is passed over and stays in the list for the next
    // pass.
    for (auto& component : fullSize)
        if (auto* parent = component != nullptr ? component->getParentComponent() : nullptr)
            component->setBounds (parent->getLocalBounds());

    for (auto& [component, visible] : visibility)
        if (component != nullptr)
            component->setVisible (visible);
}

juce::Component* SkinLearning::getComponent (const juce::String& id)
{
    if (manager == nullptr)
        return nullptr;

    const auto found = manager->getComponentsById (id);
    // Several components may share an id; the first one found is taken.
    return found.isEmpty() ? nullptr : found.getFirst();
}

bool SkinLearning::isLayoutNode (const juce::Component& component) const
{
    return dynamic_cast<const maquillage::LayoutComponent*> (&component) != nullptr;
}

int SkinLearning::getNumLayoutChildren (juce::Component& node)
{
    if (auto* layoutNode = asNode (node))
        return layoutNode->getNumLayoutChildren();

    return 0;
}

juce::Component* SkinLearning::getLayoutChild (juce::Component& node, int index)
{
    if (auto* layoutNode = asNode (node))
        return layoutNode->getLayoutChild (index);

    return nullptr;
}

SkinLearning::NodeAttributes SkinLearning::getAttributes (const juce::Component& node) const
{
    NodeAttributes attributes;
    const auto* layoutNode = dynamic_cast<const maquillage::LayoutComponent*> (&node);

    // A component that is no layout node gives default attributes, not an error.
    if (layoutNode == nullptr)
        return attributes;

    const auto& n = *layoutNode;
    // The nine addresses are told apart by position alone, from click first to drag last, so their
    // order must match what the reader of the attributes expects.
    attributes.mouseAddresses = {n.clickAddressOut,      n.doubleClickAddressOut, n.leftUpAddressOut,
                                 n.rightUpAddressOut,    n.leftDownAddressOut,    n.rightDownAddressOut,
                                 n.mouseEnterAddressOut, n.mouseExitAddressOut,   n.mouseDragAddressOut};
    attributes.valueChangedAddresses = n.valueChangedAddressesOut;
    attributes.learnable = n.learnable;
    attributes.mappingHint = n.mappingHint;
    return attributes;
}

void SkinLearning::setFullSizeStyle (juce::Component& node)
{
    if (auto* layoutNode = asNode (node))
    {
        layoutNode->setX (maquillage::LayoutPosition ("0px"), false);
        layoutNode->setY (maquillage::LayoutPosition ("0px"), false);
        layoutNode->setWidth (maquillage::LayoutPosition ("100%"), false);
        layoutNode->setHeight (maquillage::LayoutPosition ("100%"), false);
        return;
    }

    // One entry for each component is enough, as the style has no value that could change.
    for (auto& known : fullSize)
        if (known == &node)
            return;

    fullSize.emplace_back (&node);
}

void SkinLearning::setVisibleStyle (juce::Component& node, bool visible)
{
    if (auto* layoutNode = asNode (node))
    {
        // Only the described style changes here; the component's own visibility is not touched by
        // this line.
        layoutNode->describedStyle.visible = visible;
        return;
    }

    for (auto& [known, shown] : visibility)
    {
        if (known == &node)
        {
            // The entry is updated in place, so the last call wins: hiding and then showing a
            // component leaves one entry with true.
            shown = visible;
            return;
        }
    }

    visibility.emplace_back (&node, visible);
}

void SkinLearning::layoutInitializationComplete (maquillage::LayoutManager*)
{
    // The loop runs over a copy, so a listener may add or remove listeners during its callback
    // without upsetting the iteration.
    for (auto* listener : std::vector<Listener*> (listeners))
        listener->layoutInitializationComplete();

    // Applied after the callbacks, so that plain components registered by a listener during this
    // event are styled in the same pass.
    applyPlainStyles();
}

void SkinLearning::layoutWillBeReInitialized (maquillage::LayoutManager*, maquillage::SkinSource* const&)
{
    for (auto* listener : std::vector<Listener*> (listeners))
        listener->layoutWillBeReInitialized();
}

} // namespace torvane_program
