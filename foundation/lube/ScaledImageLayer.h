#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace lube
{

/** A layer that paints a drawable stretched over its whole size; data that is no image paints nothing.
    Message thread only. */
class ScaledImageLayer : public juce::Component
{
public:
    /** Buffered, transparent to clicks, decoding the data. Message thread only. */
    ScaledImageLayer (const void* data, size_t size);

    /** Whether the data could be decoded. Message thread only. */
    bool hasDrawable() const noexcept { return drawable != nullptr; }

    /** Message thread only. */
    void paint (juce::Graphics& g) override;

private:
    std::unique_ptr<juce::Drawable> drawable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaledImageLayer)
};

} // namespace lube
