#pragma once

#include "skin/touchbar/HeadlessTouchBar.h"
#include "skin/touchbar/TouchbarNodeFollower.h"
#include "skin/widgets/StylableGenericComponent.h"

namespace maquillage
{

/** What keeps a bar's label showing the text of its skin node's block, at once on every change. It
    forgets the node or the block when either is deleted. Message thread. */
class LabelProxy : public StylableGenericComponent::Listener,
                   public TouchbarNodeFollower<StylableGenericComponent>
{
public:
    LabelProxy() = default;
    ~LabelProxy() override { detach(); }

    /** Follows the node onto the label; a node whose widget is no block leaves the label as it is. */
    void attach (LayoutComponent* node, headless::TextField* label);

    /** Stops following. */
    void detach();

    /** The block's displayed text becomes the label's. */
    void blockTextChanged (StylableGenericComponent* block) override;

    /** Shows the block's text again. */
    void styleChanged (LayoutComponent*) override { blockTextChanged (widget); }

private:
    headless::TextField* nsLabel = nullptr;
};

} // namespace maquillage
