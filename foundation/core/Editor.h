#pragma once

#include "foundation/core/Ref.h"

#include <juce_core/juce_core.h>

namespace core
{

/** The shape of a component that edits one model object M: it derives from its base B and from M's
    listener interface L, holds the model reference itself and listens to the model while attached.
    Message thread, unless the concrete editor says otherwise. */
template <typename M, typename L, typename B> class Editor : public B, public L
{
public:
    /** Detaches from the current model and attaches to the given one (possibly empty) when it is
        accepted; answers whether it was. Message thread. */
    virtual bool edit (const Ref<M>& model) = 0;

    /** Edits nothing: calls edit with an empty reference and answers its result. Message thread. */
    virtual bool stopEditing() { return edit (Ref<M>()); }

private:
    JUCE_LEAK_DETECTOR (Editor)
};

} // namespace core
