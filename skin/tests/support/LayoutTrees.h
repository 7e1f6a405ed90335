#pragma once

#include "skin/layout/LayoutManager.h"
#include "skin/widgets/ComponentAdditionalBehaviour.h"

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace skin_testing
{

/** A skin widget that counts the solver's notices and has a text of its own. */
class RecordingWidget : public juce::Component, public maquillage::ComponentAdditionalBehaviour
{
public:
    juce::String getTypeName() const override { return "recording"; }
    juce::String getText() const override { return text; }
    void layoutUpdated() override { ++laidOut; }

    juce::String text;
    int laidOut = 0;
};

/** Small trees of layout nodes, owned here: each node is styled from attribute pairs. */
class LayoutTree
{
public:
    using Attributes = std::initializer_list<std::pair<const char*, const char*>>;

    maquillage::LayoutComponent* node (maquillage::LayoutComponent* parent, Attributes attributes,
                                       const juce::String& text = {})
    {
        auto made = std::make_unique<maquillage::LayoutComponent>();

        for (auto& [name, value] : attributes)
            made->describedStyle.setProperty (name, value);

        made->setOwnText (text);

        if (parent != nullptr)
            parent->addAndMakeVisible (*made);

        nodes.push_back (std::move (made));
        return nodes.back().get();
    }

    /** A root whose displayed size is given, as a laid-out parent's is. */
    maquillage::LayoutComponent* root (int width, int height, Attributes attributes = {})
    {
        auto* made = node (nullptr, attributes);
        made->describedStyle.width = width;
        made->describedStyle.height = height;
        made->displayedStyle.width = width;
        made->displayedStyle.height = height;
        made->setBounds (0, 0, width, height);
        return made;
    }

    /** Lays out every child of the root in one pass. */
    void layoutChildren (maquillage::LayoutComponent* root, bool animate = false)
    {
        const auto pass = maquillage::LayoutManager::nextLayoutPass();

        for (int i = 0; i < root->getNumLayoutChildren(); ++i)
            maquillage::LayoutManager::layoutComponent (
                manager, pass, dynamic_cast<maquillage::LayoutComponent*> (root->getLayoutChild (i)), animate,
                root, 1);
    }

    ~LayoutTree()
    {
        for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
            it->reset();
    }

    maquillage::LayoutManager manager;
    std::vector<std::unique_ptr<maquillage::LayoutComponent>> nodes;
};

} // namespace skin_testing
