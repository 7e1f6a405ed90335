/*
 * Serves the skin's files from memory through one lookup function, which the text, picture and
 * stream paths share. A drawing request is tried as SVG without its query first, and as a picture
 * under its whole path after that. The constructor stores the table before it reads the manifest,
 * since that reading depends on it.
 */
#include "application/SkinBinaryData.h"

#include "application/SkinPictureDecoder.h"

namespace torvane_program
{

SkinBinaryData::SkinBinaryData (const juce::String& skinName, const char* const* nameList, int nameCount,
                                Lookup lookupFunction, const juce::String& mainDocument)
    : maquillage::SkinSourceBinaryData (skinName, 0, false), names (nameList),
      numNames (nameList != nullptr ? juce::jmax (0, nameCount) : 0), lookup (lookupFunction),
      mainDocumentName (mainDocument)
{
    // Read here and not in the base constructor: until that has finished, the lookup is not set
    // and virtual calls do not reach this class.
    readManifest();
}

juce::StringArray SkinBinaryData::getFileList() const
{
    juce::StringArray list;
    list.ensureStorageAllocated (numNames);

    for (int i = 0; i < numNames; ++i)
        list.add (juce::String (juce::CharPointer_UTF8 (names[i])));

    return list;
}

juce::String SkinBinaryData::loadApplicationDocument()
{
    // An index of -1 stands for no skin chosen; the default is then stored, so later calls keep
    // the same skin.
    if (currentSkin == -1)
        currentSkin = findDefaultSkin();

    return loadText (mainDocumentName);
}

std::unique_ptr<juce::Drawable> SkinBinaryData::readDrawable (const juce::String& path)
{
    const auto slashed = path.replaceCharacter ('/', '\\');
    // For "images/a.svg?x=1" the lookup name is "images\a.svg", while the slashed path keeps
    // "?x=1" for the substitution below.
    const auto name = slashed.upToFirstOccurrenceOf ("?", false, false);
    int size = 0;

    if (auto* data = findResource (name, size))
    {
        const juce::MemoryBlock bytes (data, (size_t)size);
        bool isDrawing = false;
        auto drawing = makeDrawing (nameToUrl (slashed), bytes, true, isDrawing);

        // The flag, not the pointer, decides: an SVG that yields no drawing returns null here and
        // is not tried as a picture.
        if (isDrawing)
            return drawing;
    }

    // Not an SVG: the whole path names the picture. It is decoded as a picture only, so that no markup
    // reaches a parser other than the skin's guarded one.
    auto* data = findResource (slashed, size);

    if (data == nullptr)
        return {};

    auto image = decodePicture (data, size);

    if (!image.isValid())
        return {};

    auto picture = std::make_unique<juce::DrawableImage>();
    picture->setImage (image);
    return picture;
}

std::unique_ptr<juce::InputStream> SkinBinaryData::createInputStream (const juce::String& path)
{
    int size = 0;
    auto* data = findResource (path, size);

    if (data == nullptr)
        return {};

    // The false means that the stream does not copy, so the table's bytes must outlive it.
    return std::make_unique<juce::MemoryInputStream> (data, (size_t)size, false);
}

juce::Image SkinBinaryData::decodePicture (const char* data, int size) const
{
    // Fewer than five bytes are no picture of any format.
    return size > 4 ? decodeSkinPicture (data, (size_t)size) : juce::Image();
}

juce::String SkinBinaryData::getPictureCacheIdentity() const
{
    // The lookup's address tells tables apart even when their file names match. It may differ
    // between runs, so the identity holds within one run only.
    return "built-in:table:" + juce::String::toHexString ((juce::pointer_sized_int)lookup) + ":" + rootPath;
}

const char* SkinBinaryData::findResource (const juce::String& name, int& size) const
{
    size = 0;
    return lookup != nullptr ? lookup (name, size) : nullptr;
}

} // namespace torvane_program
