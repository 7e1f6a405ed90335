#pragma once

#include "skin/tree/LayoutComponent.h"

namespace maquillage
{

/** A drag target laid over a node (its drag highlight window, its native proxy) that hands every item and
    file drag it receives to the node, with the same arguments and result. Message thread. */
class LayoutComponent::DropForwarder : public juce::DragAndDropTarget, public juce::FileDragAndDropTarget
{
public:
    explicit DropForwarder (LayoutComponent* node) : owner (node) {}

    bool isInterestedInDragSource (const SourceDetails& details) override
    {
        return owner->isInterestedInDragSource (details);
    }

    void itemDragEnter (const SourceDetails& details) override { owner->itemDragEnter (details); }
    void itemDragExit (const SourceDetails& details) override { owner->itemDragExit (details); }
    void itemDropped (const SourceDetails& details) override { owner->itemDropped (details); }
    bool isInterestedInFileDrag (const juce::StringArray& files) override
    {
        return owner->isInterestedInFileDrag (files);
    }
    void fileDragEnter (const juce::StringArray& files, int x, int y) override
    {
        owner->fileDragEnter (files, x, y);
    }
    void fileDragExit (const juce::StringArray& files) override { owner->fileDragExit (files); }
    void filesDropped (const juce::StringArray& files, int x, int y) override
    {
        owner->filesDropped (files, x, y);
    }

protected:
    LayoutComponent* owner = nullptr;
};

} // namespace maquillage
