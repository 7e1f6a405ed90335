#pragma once

#include "application/SkinBinaryData.h"

#include <juce_graphics/juce_graphics.h>

#include <map>
#include <memory>

namespace windows_testing
{

/** A resource table of the tests: named byte blocks behind a plain lookup function, as the generated table
    has one. A name's bytes may be cut short to a prefix. Message thread. */
struct FakeSkinTable
{
    static std::map<juce::String, juce::MemoryBlock>& entries()
    {
        static std::map<juce::String, juce::MemoryBlock> table;
        return table;
    }

    static int& prefixLimit()
    {
        static int limit = -1;
        return limit;
    }

    static const char* lookup (const juce::String& name, int& size)
    {
        size = 0;
        auto found = entries().find (name);

        if (found == entries().end())
            return nullptr;

        size = (int)found->second.getSize();

        if (prefixLimit() >= 0)
            size = juce::jmin (size, prefixLimit());

        return static_cast<const char*> (found->second.getData());
    }

    explicit FakeSkinTable (std::map<juce::String, juce::String> texts)
    {
        entries().clear();
        prefixLimit() = -1;

        for (auto& [name, text] : texts)
            entries()[name] = juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    ~FakeSkinTable()
    {
        entries().clear();
        prefixLimit() = -1;
    }

    void addBytes (const juce::String& name, const juce::MemoryBlock& bytes) { entries()[name] = bytes; }

    std::unique_ptr<torvane_program::SkinBinaryData> makeSource()
    {
        names.clear();
        for (auto& [name, bytes] : entries())
            names.add (name);

        pointers.clear();
        for (auto& name : names)
            pointers.push_back (name.toRawUTF8());

        return std::make_unique<torvane_program::SkinBinaryData> ("", pointers.data(), (int)pointers.size(),
                                                                  &FakeSkinTable::lookup, "application.xml");
    }

    juce::StringArray names;
    std::vector<const char*> pointers;
};

/** A PNG of one colour. */
inline juce::MemoryBlock pngOf (juce::Colour colour, int width = 4, int height = 4)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

/** The colour at the middle of the drawing, drawn onto a picture of the size. */
inline juce::Colour middleColourOf (const juce::Drawable& drawing, int width = 20, int height = 20)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g (image);
        drawing.draw (g, 1.0f);
    }
    return image.getPixelAt (width / 2, height / 2);
}

} // namespace windows_testing
