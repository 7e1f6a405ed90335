#pragma once

#include "skin/layout/SkinSource.h"

#include <map>

namespace skin_testing
{

/** A skin source over texts held in memory, recording every path it was asked for. */
class MemorySkinSource : public maquillage::SkinSource
{
public:
    MemorySkinSource (const juce::String& root, std::map<juce::String, juce::String> documents,
                      int initialSkin = -1)
        : SkinSource (root, initialSkin), files (std::move (documents))
    {
        readManifest();
    }

    juce::StringArray getFileList() const override
    {
        juce::StringArray names;

        for (auto& [name, text] : files)
            names.add (name);

        return names;
    }

    juce::String readText (const juce::String& path) override
    {
        requested.add (path);
        auto found = files.find (path);
        return found != files.end() ? found->second : juce::String();
    }

    juce::Image readImage (const juce::String&) override { return {}; }

    std::unique_ptr<juce::Drawable> readDrawable (const juce::String& path) override
    {
        auto found = files.find (nameToUrl (path).toString (false));

        if (found == files.end())
            return {};

        juce::MemoryBlock bytes (found->second.toRawUTF8(), found->second.getNumBytesAsUTF8());
        bool isDrawing = false;
        return makeDrawing (nameToUrl (path), bytes, true, isDrawing);
    }

    std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) override
    {
        if (unreadable.contains (path))
            return {};

        auto found = files.find (path);

        if (found == files.end())
            return {};

        return std::make_unique<juce::MemoryInputStream> (found->second.toRawUTF8(),
                                                          found->second.getNumBytesAsUTF8(), true);
    }

    std::map<juce::String, juce::String> files;
    juce::StringArray requested;
    juce::StringArray unreadable;
};

} // namespace skin_testing
