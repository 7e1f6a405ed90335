#pragma once

#include <juce_graphics/juce_graphics.h>

namespace control
{

/** The descriptive record of a controller document: seven property texts and a 64 × 64 icon. Owned by its
    document; editors work on copies. Message thread. */
class ControllerInfo
{
public:
    /** The properties, by index. */
    enum Property : int
    {
        model = 0,
        manufacturer,
        version,
        publisher,
        pcDevice,
        macDevice,
        hiRes
    };

    /** Seven empty texts and no icon. */
    ControllerInfo() = default;

    /** A copy of other; an empty record for null. */
    explicit ControllerInfo (const ControllerInfo* other);

    ControllerInfo (const ControllerInfo& other);
    ControllerInfo& operator= (const ControllerInfo& other);
    virtual ~ControllerInfo() = default;

    /** 4 for the short list (Model to Publisher), 7 for the full one. */
    static int getNumProperties (bool shortList) noexcept { return shortList ? 4 : 7; }

    /** "Model", "Manufacturer", "Version", "Publisher", "PCDevice", "MacDevice" or "HiRes"; empty outside
        0 to 6. */
    static juce::String getPropertyName (int index);

    /** The property's text; empty outside 0 to 6. */
    juce::String getPropertyValue (int index) const;

    /** Replaces the property's text; ignored outside 0 to 6. */
    void setPropertyValue (int index, const juce::String& text);

    /** The icon (null or 64 × 64 ARGB), shared. */
    juce::Image getIcon() const { return icon; }

    /** Stores the image made 64 × 64: smaller ones centred on transparency, larger ones cut to their
        middle (and scaled when both sides are larger). A null image changes nothing. */
    void setIcon (const juce::Image& image);

    /** Gives every empty Model, Manufacturer, Version, Publisher and HiRes its default, and the default icon
        when there is none. */
    void fillDefaults();

    /** Registers the PNG bytes of the default icon. Message thread, at start-up. */
    static void registerDefaultIcon (const void* pngData, size_t size);

    /** An image made 64 × 64 by the rules of setIcon; null for null. */
    static juce::Image normalise (const juce::Image& image);

private:
    juce::String properties[7];
    juce::Image icon;

    JUCE_LEAK_DETECTOR (ControllerInfo)
};

} // namespace control
