/*
 * Serves text and pictures from the entries of a zip archive, while drawings come from the folder
 * around it. The archive file takes the manifest's place in the base class, so paths for drawings
 * resolve beside it. Both kinds of entry are fetched through readEntry.
 */
#include "skin/layout/SkinSourceZip.h"

namespace maquillage
{

SkinSourceZip::SkinSourceZip (const juce::String& archivePath, int initialSkin)
    : SkinSourceFile (archivePath, initialSkin, false)
{
    // Read here and not in the base constructor, where virtual calls would still reach
    // SkinSourceFile's versions and bypass the archive.
    readManifest();
}

void SkinSourceZip::setManifestFile (const juce::String& path)
{
    // The base call must come first, as it creates the manifestFile dereferenced on the next line.
    SkinSourceFile::setManifestFile (path);
    archive = std::make_unique<juce::ZipFile> (*manifestFile);
}

bool SkinSourceZip::readEntry (const juce::String& path, juce::MemoryBlock& bytes) const
{
    if (archive == nullptr)
        return false;

    // Entry names use "/", and the false makes the match case-sensitive.
    const auto index = archive->getIndexOfFileName (path.replaceCharacter ('\\', '/'), false);

    if (index < 0)
        return false;

    std::unique_ptr<juce::InputStream> in (archive->createStreamForEntry (index));

    if (in == nullptr)
        return false;

    // The data is appended to the block, so callers pass an empty one.
    in->readIntoMemoryBlock (bytes);
    return true;
}

juce::String SkinSourceZip::readText (const juce::String& path)
{
    juce::MemoryBlock bytes;
    return readEntry (path, bytes) ? decodeText (bytes.getData(), bytes.getSize()) : juce::String();
}

juce::Image SkinSourceZip::readImage (const juce::String& path)
{
    const auto name = path.replaceCharacter ('\\', '/');

    // Pictures are the archive's own: keyed by its path and modification time as well as the name.
    const auto identity = manifestFile != nullptr
                              ? manifestFile->getFullPathName() + "@" +
                                    juce::String (manifestFile->getLastModificationTime().toMilliseconds())
                              : juce::String();
    // A rewritten archive has a new modification time and so a new key, which leaves its older
    // cached pictures unused.
    const auto hash = pictureCacheKey ("zip:" + identity, name);
    auto image = juce::ImageCache::getFromHashCode (hash);

    if (image.isValid())
        return image;

    juce::MemoryBlock bytes;

    if (!readEntry (name, bytes))
        return {};

    image = decodePicture (bytes.getData(), bytes.getSize(), name);

    if (image.isValid())
        juce::ImageCache::addImageToCache (image, hash);

    return image;
}

std::unique_ptr<juce::Drawable> SkinSourceZip::readDrawable (const juce::String& path)
{
    return readDrawableFromFolder (path, true);
}

} // namespace maquillage
