#pragma once

#include "foundation/core/Ref.h"

#include <juce_core/juce_core.h>

namespace core
{

/** The shape of a component that shows one model object M read-only: it derives from its base B and from
    M's listener interface L. Message thread, unless the concrete viewer says otherwise. */
template <typename M, typename L, typename B> class Viewer : public B, public L
{
public:
    /** Stops showing the current model and shows the given one (possibly empty) when it is accepted;
        answers whether it was. Message thread. */
    virtual bool view (const Ref<M>& model) = 0;

    /** Shows nothing: calls view with an empty reference and answers its result. Message thread. */
    virtual bool stopViewing() { return view (Ref<M>()); }

private:
    JUCE_LEAK_DETECTOR (Viewer)
};

} // namespace core
