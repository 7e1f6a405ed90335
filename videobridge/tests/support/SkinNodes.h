#pragma once

// Skin nodes of the program's layout manager in a shown window (header only: the folder's test support is
// not compiled on its own).

#include "video/tests/support/TopWindow.h"

#include "skin/layout/LayoutManager.h"
#include "skin/tree/LayoutComponent.h"

#include <memory>
#include <vector>

namespace video_engine_testing
{

/** Skin nodes registered with the program's layout manager under an id, each borrowing a widget, in a
    shown window; removed from the manager again at the end. */
struct SkinNodes
{
    ~SkinNodes()
    {
        for (auto& node : nodes)
            maquillage::LayoutManager::getInstance()->unregisterComponent (node.get());
    }

    void add (const juce::String& id, juce::Component& widget, juce::Rectangle<int> bounds)
    {
        auto node = std::make_unique<maquillage::LayoutComponent>();
        node->setName (id);
        node->setBorrowedComponent (&widget);
        window.addAndMakeVisible (*node);
        node->setBounds (bounds);
        maquillage::LayoutManager::getInstance()->registerComponent (node.get());
        nodes.push_back (std::move (node));
    }

    video_testing::TopWindow window;
    std::vector<std::unique_ptr<maquillage::LayoutComponent>> nodes;
};

} // namespace video_engine_testing
