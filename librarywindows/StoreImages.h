#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace torvane_engine
{

/** The store's pictures, compiled into the program as SVG text: the sample and video pack list headers
    (1136 × 176), the Play and stop images of the rows (28 × 32 and 28 × 28), and the tempo and key icons
    (26 × 34 and 11 × 28). */
namespace StoreImages
{
    /** The SVG text of the named picture ("store_soundpack_header", "store_videopack_header",
        "store_play", "store_stop", "bpm_grey", "samplename_treblekey_off"), with its size in bytes; null
        and 0 for another name. Any thread. */
    const char* getNamedImage (const juce::String& name, int& size);

    /** A new drawing of the named picture, or null for another name. Message thread. */
    std::unique_ptr<juce::Drawable> createDrawable (const juce::String& name);
} // namespace StoreImages

} // namespace torvane_engine
