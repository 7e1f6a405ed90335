#pragma once

#include "skin/layout/SkinSource.h"

namespace maquillage
{

/** The skin engine's own built-in skin: documents and drawings looked up by name among its resources, a
    path's "/" becoming a backslash. Message thread. */
class SkinSourceBinaryData : public SkinSource
{
public:
    /** Reads the manifest of the resources under the root name; no skin is selected at first. */
    explicit SkinSourceBinaryData (const juce::String& rootName);

    /** Nothing: the resources are not listed. */
    juce::StringArray getFileList() const override { return {}; }

    /** The resource's text, or an empty text. */
    juce::String readText (const juce::String& path) override;

    /** The resource as a picture, cached under this source's identity and the path, or null. */
    juce::Image readImage (const juce::String& path) override;

    /** The resource as an SVG drawing, else as a picture, or null. */
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String& path) override;

    /** Null: resources are not streamed. */
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String&) override { return {}; }

protected:
    /** What tells this source's pictures from other sources' of the same name in the image cache; a
        derived built-in source gives its own. */
    virtual juce::String getPictureCacheIdentity() const { return "built-in:engine"; }

    /** Looks a resource up by its exact name; null with a size of 0 when missing. */
    virtual const char* findResource (const juce::String& name, int& size) const;

    /** Decodes a resource's bytes into a picture, invalid when they are none; the toolkit's image formats
        by default. */
    virtual juce::Image decodePicture (const char* data, int size) const;

    /** Stores the root name and initial skin; the derived source reads the manifest. */
    SkinSourceBinaryData (const juce::String& rootName, int initialSkin, bool readManifestNow);
};

} // namespace maquillage
