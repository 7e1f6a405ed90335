/*
 * Reads a skin from a folder on disk. The manifest's file is the anchor: resolve() starts from its
 * folder, and text, pictures and drawings stay empty until setManifestFile has run. File listing
 * and streams start from the root path instead, so they do not need the manifest. Drawings are
 * tried as markup first and as a bitmap second.
 */
#include "skin/layout/SkinSourceFile.h"

#include "skin/layout/DeveloperConsole.h"

namespace maquillage
{
namespace
{
    // Relative paths are taken from the working directory at the time of the call, since
    // juce::File itself expects an absolute path.
    juce::File fileForPath (const juce::String& path)
    {
        if (juce::File::isAbsolutePath (path))
            return juce::File (path);

        return juce::File::getCurrentWorkingDirectory().getChildFile (path);
    }
} // namespace

SkinSourceFile::SkinSourceFile (const juce::String& root, int initialSkin)
    : SkinSourceFile (root, initialSkin, true)
{
}

SkinSourceFile::SkinSourceFile (const juce::String& root, int initialSkin, bool readManifestNow)
    : SkinSource (root, initialSkin)
{
    // The base class starts with true, so a source on disk has to clear it.
    builtIn = false;

    if (readManifestNow)
        readManifest();
}

void SkinSourceFile::setManifestFile (const juce::String& path)
{
    manifestFile = std::make_unique<juce::File> (fileForPath (path));
}

juce::File SkinSourceFile::getRootFolder() const
{
    // A path that is not an existing folder counts as a file, and its parent is used:
    // "skins/Dark/skin.xml" gives "skins/Dark".
    const auto root = fileForPath (rootPath);
    return root.isDirectory() ? root : root.getParentDirectory();
}

juce::StringArray SkinSourceFile::getFileList() const
{
    juce::StringArray files;
    const auto folder = getRootFolder();

    for (auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        files.add (entry.getFile().getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

    return files;
}

// getChildFile follows ".." and takes an absolute path as it is, so the result can lie outside the
// manifest's folder. Callers that must stay inside check with isAChildOf.
juce::File SkinSourceFile::resolve (const juce::String& path) const
{
    if (manifestFile == nullptr)
        return {};

    return manifestFile->getParentDirectory().getChildFile (path);
}

juce::String SkinSourceFile::readText (const juce::String& path)
{
    if (manifestFile == nullptr)
        return {};

    const auto file = resolve (path);

    if (file.existsAsFile())
    {
        juce::MemoryBlock bytes;

        if (file.loadFileAsData (bytes))
            return decodeText (bytes.getData(), bytes.getSize());
    }

    DeveloperConsole::logLine ("Element not found: " + path + " does not exist.", 4);
    return {};
}

juce::Image SkinSourceFile::readImage (const juce::String& path)
{
    if (manifestFile == nullptr || path.isEmpty())
        return {};

    return readPictureFile (resolve (path), path);
}

std::unique_ptr<juce::Drawable> SkinSourceFile::readDrawable (const juce::String& path)
{
    return readDrawableFromFolder (path, false);
}

std::unique_ptr<juce::Drawable> SkinSourceFile::readDrawableFromFolder (const juce::String& path,
                                                                        bool confined)
{
    if (manifestFile == nullptr || path.isEmpty())
        return {};

    const auto url = nameToUrl (path);
    const auto folder = manifestFile->getParentDirectory();
    // The file is looked up without the query, while makeDrawing gets the whole URL:
    // "icon.svg?fill=red" opens "icon.svg" and fills in "fill" from the arguments.
    const auto file = resolve (url.toString (false));

    if (confined && !file.isAChildOf (folder))
        return {};

    juce::MemoryBlock bytes;

    if (file.existsAsFile() && file.loadFileAsData (bytes))
    {
        bool isDrawing = false;
        auto drawing = makeDrawing (url, bytes, true, isDrawing);

        // Null is a valid answer here: markup that makes no drawing must not be tried again as a
        // bitmap.
        if (isDrawing)
            return drawing;
    }

    // The bitmap is looked up by the unparsed path, which can name another file than the URL did,
    // so the confinement check is repeated for it.
    const auto pictureFile = resolve (path);

    if (confined && !pictureFile.isAChildOf (folder))
        return {};

    // Bitmaps only: JUCE's own file road would read markup with its unguarded parser.
    const auto image = readPictureFile (pictureFile, path);

    if (!image.isValid())
        return {};

    auto picture = std::make_unique<juce::DrawableImage>();
    picture->setImage (image);
    return picture;
}

std::unique_ptr<juce::InputStream> SkinSourceFile::createInputStream (const juce::String& path)
{
    const auto file = getRootFolder().getChildFile (path);

    if (!file.existsAsFile() || !file.isAChildOf (getRootFolder()))
        return {};

    auto stream = std::make_unique<juce::FileInputStream> (file);
    // FileInputStream can be constructed on a file that fails to open, so the status is checked
    // before the stream is handed out.
    return stream->openedOk() ? std::move (stream) : nullptr;
}

void SkinSourceFile::releaseCachedResources()
{
    juce::ImageCache::releaseUnusedImages();
}

} // namespace maquillage
