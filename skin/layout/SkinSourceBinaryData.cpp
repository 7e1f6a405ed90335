/*
 * Serves documents and pictures from bytes compiled into the program. Text, picture and drawing
 * requests go through the virtual findResource, so a derived source can swap the lookup and keep
 * the rest. Pictures also pass through JUCE's shared image cache.
 */
#include "skin/layout/SkinSourceBinaryData.h"

#include "skin/layout/BuiltInResources.h"

namespace maquillage
{

SkinSourceBinaryData::SkinSourceBinaryData (const juce::String& rootName)
    : SkinSourceBinaryData (rootName, -1, true)
{
}

SkinSourceBinaryData::SkinSourceBinaryData (const juce::String& rootName, int initialSkin,
                                            bool readManifestNow)
    : SkinSource (rootName, initialSkin)
{
    // A derived source passes false and reads the manifest in its own constructor, because virtual
    // calls made while this one runs do not reach the derived overrides.
    if (readManifestNow)
        readManifest();
}

const char* SkinSourceBinaryData::findResource (const juce::String& name, int& size) const
{
    return getNamedResource (name.toRawUTF8(), size);
}

juce::Image SkinSourceBinaryData::decodePicture (const char* data, int size) const
{
    return juce::ImageFileFormat::loadFrom (data, (size_t)size);
}

juce::String SkinSourceBinaryData::readText (const juce::String& path)
{
    int size = 0;
    auto* data = findResource (path.replaceCharacter ('/', '\\'), size);
    return data != nullptr ? decodeText (data, (size_t)size) : juce::String();
}

juce::Image SkinSourceBinaryData::readImage (const juce::String& path)
{
    // The key takes the path as given, before the separators change, and the cache is asked first
    // so that a hit skips both lookup and decoding.
    const auto hash = pictureCacheKey (getPictureCacheIdentity(), path);
    auto image = juce::ImageCache::getFromHashCode (hash);

    if (image.isValid())
        return image;

    int size = 0;
    auto* data = findResource (path.replaceCharacter ('/', '\\'), size);

    if (data == nullptr)
        return {};

    image = decodePicture (data, size);

    if (image.isValid())
        juce::ImageCache::addImageToCache (image, hash);

    return image;
}

std::unique_ptr<juce::Drawable> SkinSourceBinaryData::readDrawable (const juce::String& path)
{
    int size = 0;
    auto* data = findResource (path, size);

    if (data == nullptr)
        return {};

    const juce::MemoryBlock bytes (data, (size_t)size);
    bool isDrawing = false;
    auto drawing = makeDrawing (nameToUrl (path), bytes, path.endsWithIgnoreCase ("xml"), isDrawing);

    // Markup ends here even when the drawing is null, so its bytes never go on to the bitmap
    // decoder below.
    if (isDrawing)
        return drawing;

    return juce::Drawable::createFromImageData (data, (size_t)size);
}

} // namespace maquillage
