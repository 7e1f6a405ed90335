#pragma once

#include "foundation/core/RefCounted.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace maquillage
{

/** One parsed drawing shared by several holders; deleted with the last reference. Message thread. */
class RefCountedDrawable : public core::RefCounted
{
public:
    /** Takes ownership of the drawing. */
    explicit RefCountedDrawable (std::unique_ptr<juce::Drawable> drawable);

    ~RefCountedDrawable() override;

    /** The drawing, still owned here. */
    juce::Drawable* getDrawable() const noexcept { return drawable.get(); }

private:
    std::unique_ptr<juce::Drawable> drawable;
};

} // namespace maquillage
