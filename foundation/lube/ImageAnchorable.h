#pragma once

#include "foundation/lube/Anchorable.h"
#include "foundation/lube/ImageList.h"

#include <memory>

namespace lube
{

/** An anchor whose picture is one of up to four images of an owned list, chosen by state; title and
    description are left to the implementer. Message thread only. */
class ImageAnchorable : public virtual Anchorable
{
public:
    /** Takes ownership of the list (the caller's holder is left empty). Message thread only. */
    void setImages (std::unique_ptr<ImageList>& newImages);

    /** Draws the image of the state (0 to 3) fitted and centred into the area; nothing for another state,
        a missing image or no list. Message thread only. */
    void paintAnchor (juce::Graphics& g, const juce::Rectangle<int>& area, void* context, int state) override;

    /** The state of an anchor: 2 when the first or second flag is set, plus 1 for the third. Any thread. */
    static int stateIndex (bool first, bool second, bool third) noexcept
    {
        return ((first || second) ? 2 : 0) + (third ? 1 : 0);
    }

private:
    std::unique_ptr<ImageList> images;
};

} // namespace lube
