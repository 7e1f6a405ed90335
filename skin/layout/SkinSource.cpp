/*
 * Keeps the skins listed by a manifest, the index of the current one and its keyword and script
 * values, and delivers the texts, pictures and drawings of a skin. Reading the manifest fills the
 * list, selecting a skin sets the root folder and the default values, and later loads look names
 * up under that root and put keyword values into the text. Raw access goes through readText,
 * readImage, readDrawable and createInputStream. Picture data is checked against size limits
 * before decoding, and a refused picture is logged and returned as a null image.
 */
#include "skin/layout/SkinSource.h"

#include "skin/layout/DeveloperConsole.h"
#include "skin/layout/SkinDocumentParser.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace maquillage
{
namespace
{
    constexpr int kExportChunkBytes = 240000;

    bool endsWithXml (const juce::String& name)
    {
        return name.endsWithIgnoreCase ("xml");
    }

    // Ignores the case of the tag name, unlike exactChildText, and takes the first match. A
    // missing child and an empty one both give empty text.
    juce::String childText (const juce::XmlElement& element, const juce::String& name)
    {
        for (auto* child : element.getChildIterator())
            if (child->getTagName().equalsIgnoreCase (name))
                return child->getAllSubText();

        return {};
    }

    juce::String exactChildText (const juce::XmlElement& element, const juce::String& name)
    {
        if (auto* child = element.getChildByName (name))
            return child->getAllSubText();

        return {};
    }

    // A skin root names a folder: "dark" and "dark/" both put "dark/" before a document's name.
    juce::String underRoot (const juce::String& root, const juce::String& name)
    {
        // An empty root adds no slash, because a leading slash would turn a relative name into an
        // absolute path.
        if (root.isEmpty() || root.endsWithChar ('/') || root.endsWithChar ('\\'))
            return root + name;

        return root + "/" + name;
    }

    juce::String withoutQuery (const juce::String& path)
    {
        return path.upToFirstOccurrenceOf ("?", false, false);
    }
} // namespace

// Reads nothing yet: the skin list stays empty until readManifest fills it. An initial index of -1
// leaves the choice to the skin marked as default.
SkinSource::SkinSource (const juce::String& root, int initialSkin)
    : rootPath (root), currentSkin (initialSkin)
{
}

juce::String SkinSource::getSkinIdentifier() const
{
    // Path characters become dashes, so the result holds no separators: root "/skins/", skin root
    // "dark/" and index 2 give "/skins/dark/_2" and then "skins-dark-_2".
    auto identifier = rootPath + currentSkinRoot + "_" + juce::String (currentSkin);
    identifier = identifier.replaceCharacters ("@:\\/", "----");
    return identifier.trimCharactersAtStart ("-");
}

// Does nothing here; readManifest calls it with the chosen path before it loads that path.
void SkinSource::setManifestFile (const juce::String&) {}

juce::String SkinSource::loadApplicationDocument()
{
    if (currentSkin == -1)
        currentSkin = findDefaultSkin();

    return loadText ("application.xml");
}

juce::String SkinSource::loadText (const juce::String& name)
{
    return applyKeywordParameters (readText (underRoot (currentSkinRoot, name)), endsWithXml (name));
}

// Puts the URL's argument values in place of the argument names found in the text. The search
// result is cached as positions, while values are computed anew on each call, so one document can
// be filled repeatedly with different values. The positions are offsets into the text after
// keyword replacement and hold only for that text.
juce::String SkinSource::loadTextWithArguments (const juce::URL& url)
{
    const auto name = url.toString (false);
    const auto text = loadText (name);
    const auto& argumentNames = url.getParameterNames();
    const auto& argumentValues = url.getParameterValues();

    // Character positions are found and replaced in UTF-32, where an index is an offset.
    const std::u32string chars (reinterpret_cast<const char32_t*> (text.toUTF32().getAddress()));
    auto toChars = [] (const juce::String& s)
    { return std::u32string (reinterpret_cast<const char32_t*> (s.toUTF32().getAddress())); };

    // The key holds the argument names but not their values. The names' order counts, since it
    // decides which of two matches at the same position wins.
    const auto cacheKey = name + "\n" + argumentNames.joinIntoString ("\n");
    auto cached = argumentPositionCache.find (cacheKey);

    if (cached == argumentPositionCache.end())
    {
        std::vector<ArgumentPosition> positions;

        for (auto& argumentName : argumentNames)
        {
            // An empty name would match at every position of the text.
            if (argumentName.isEmpty())
                continue;

            const auto needle = toChars (argumentName);

            // Moving on by one also records matches that overlap each other: "aa" in "aaa" is
            // found at 0 and 1. The filling loop below then drops the second.
            for (auto at = chars.find (needle); at != std::u32string::npos; at = chars.find (needle, at + 1))
                positions.push_back ({(int)at, argumentName});
        }

        // The filling loop needs ascending positions. Stability keeps the URL's order for equal
        // ones: if "ab" and "abc" both match at 5 and "ab" comes first, "ab" is replaced and the
        // "c" stays in the text.
        std::stable_sort (positions.begin(), positions.end(),
                          [] (const ArgumentPosition& a, const ArgumentPosition& b)
                          { return a.index < b.index; });
        cached = argumentPositionCache.emplace (cacheKey, std::move (positions)).first;
    }

    std::map<juce::String, std::u32string> arguments;

    for (int i = 0; i < argumentNames.size(); ++i)
    {
        auto value = argumentValues[i];

        if (value.startsWith ("%eval("))
        {
            // For "%eval(1+2)%" start is 6 and end is 9, so "1+2" is evaluated. An empty
            // expression leaves the value as written.
            const auto start = value.indexOf ("%eval(") + 6;
            const auto end = value.lastIndexOf (")%");

            // "%eval(" without a closing ")%" stays as written.
            if (end >= start)
            {
                const auto expression = value.substring (start, end);

                if (expression.isNotEmpty())
                    value = evaluateExpression (expression);
            }
        }

        // If an argument name occurs twice in the URL, its last value is used.
        arguments[argumentNames[i]] = toChars (value);
    }

    // Overlapping matches (one argument name inside another's occurrence) are replaced once, by the first.
    std::u32string filled;
    filled.reserve (chars.size());
    size_t copied = 0;

    for (auto& position : cached->second)
    {
        const auto at = (size_t)position.index;
        auto value = arguments.find (position.name);

        // A match that starts inside a stretch already replaced is dropped. The other tests keep
        // the position within the text and require a value for the name.
        if (at < copied || at > chars.size() || value == arguments.end())
            continue;

        // Copies the untouched stretch before the match, then the value. With W set to 10, "x=W;"
        // yields "x=" and "10", copied becomes 3, and the tail ";" is added after the loop.
        filled.append (chars, copied, at - copied);
        filled.append (value->second);
        copied = juce::jmin (chars.size(), at + (size_t)position.name.length());
    }

    filled.append (chars, juce::jmin (copied, chars.size()));
    const auto result =
        juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (filled.c_str())));
    // Keywords were already applied by loadText; this second pass resolves those that came in with
    // the argument values.
    return applyKeywordParameters (result, endsWithXml (name));
}

juce::Image SkinSource::loadImage (const juce::String& name, int skinIndex)
{
    // A name that still holds "{{" and "}}" gives a null image at once, without a lookup or a log
    // entry.
    if (name.isEmpty() || (name.contains ("{{") && name.contains ("}}")))
        return {};

    auto prefix = currentSkinRoot;

    // An index outside the list falls back to the current skin's root.
    if (auto* skin = getSkinDescription (skinIndex))
        prefix = skin->relativeRootPath;

    auto image = readImage (underRoot (prefix, name));

    // An absolute path is tried on disk only after the lookup under the skin's root has found
    // nothing.
    if (image.isNull() && juce::File::isAbsolutePath (name))
        image = readPictureFile (juce::File (name), name);

    return image;
}

std::unique_ptr<juce::Drawable> SkinSource::loadDrawable (const juce::String& name)
{
    return readDrawable (underRoot (currentSkinRoot, name));
}

// The one bounds check for skin indexes, -1 included; callers must expect null. The pointer leads
// into the list itself and must not be kept across readManifest, which clears and refills it.
const SkinDescription* SkinSource::getSkinDescription (int index) const
{
    return juce::isPositiveAndBelow (index, skins.size()) ? &skins.getReference (index) : nullptr;
}

int SkinSource::findDefaultSkin() const
{
    for (int i = 0; i < skins.size(); ++i)
        if (skins.getReference (i).isDefault)
            return i;

    return -1;
}

bool SkinSource::selectSkin (int index)
{
    const auto previous = currentSkin;

    // Below -1 is taken as -1: such an index would later reach the list.
    index = juce::jmax (-1, index);

    // An index past the end is ignored and the current skin stays. With three skins and skin 1
    // selected, a request for 7 leaves 1 in force, and the result describes that one.
    if (index < skins.size())
        currentSkin = index;

    if (currentSkin == -1)
        currentSkin = findDefaultSkin();

    auto* selected = getSkinDescription (currentSkin);
    currentSkinRoot = selected != nullptr ? selected->relativeRootPath : juce::String();

    // Selecting the current skin again keeps edited values. On a change the values are cleared
    // here first, because applyDefaultParameterValues returns without clearing when no skin is
    // selected.
    if (currentSkin != previous)
    {
        clearParameterValues();
        applyDefaultParameterValues();
    }

    return currentSkin < skins.size();
}

// Returns a copy of the first preset with that name. An unknown name or index gives an empty
// preset, which applyPreset treats as nothing to do.
SkinPreset SkinSource::getPreset (int skinIndex, const juce::String& presetName) const
{
    if (auto* skin = getSkinDescription (skinIndex))
        for (auto& preset : skin->presets)
            if (preset.presetName == presetName)
                return preset;

    return {};
}

void SkinSource::applyPreset (const juce::String& presetName)
{
    // The loop refers to a member of the returned copy, which keeps that whole copy alive until
    // the loop ends. Entries are applied in order, so a later one for the same name wins.
    for (auto& entry : getPreset (currentSkin, presetName).entries)
    {
        if (entry.kind == "script")
            setScriptParameterValue (entry.paramName, entry.paramValue);
        else
            setKeywordParameterValue (entry.paramName, entry.paramValue);
    }
}

juce::String SkinSource::getParameterDefaultValue (const juce::String& name) const
{
    if (auto* skin = getSkinDescription (currentSkin))
        for (auto& parameter : skin->parameters)
            if (parameter.paramName == name)
                return parameter.defaultParamValue;

    return {};
}

SkinParameterValues SkinSource::getParameterValues() const
{
    return {keywordValues, scriptValues};
}

void SkinSource::setParameterValues (const SkinParameterValues& values)
{
    keywordValues = values.keywordValues;
    scriptValues = values.scriptValues;
}

bool SkinSource::hasParameterValue (const juce::String& name) const
{
    // Looks through the keys because reading a value cannot tell a missing name from one set to
    // empty text.
    return keywordValues.getAllKeys().contains (name) || scriptValues.getAllKeys().contains (name);
}

juce::String SkinSource::getParameterValue (const juce::String& name) const
{
    // When a keyword and a script parameter share a name, the keyword's value is returned.
    if (keywordValues.getAllKeys().contains (name))
        return keywordValues[name];

    if (scriptValues.getAllKeys().contains (name))
        return scriptValues[name];

    return {};
}

void SkinSource::setScriptParameterValue (const juce::String& name, const juce::String& value)
{
    scriptValues.set (name, value);
}

juce::String SkinSource::getKeywordParameterValue (const juce::String& name) const
{
    return keywordValues[name];
}

void SkinSource::setKeywordParameterValue (const juce::String& name, const juce::String& value)
{
    keywordValues.set (name, value);
}

void SkinSource::setKeywordParameterValues (const juce::StringPairArray& values)
{
    keywordValues = values;
}

juce::String SkinSource::applyKeywordParameters (const juce::String& text, bool) const
{
    auto result = text;
    const auto& names = keywordValues.getAllKeys();
    const auto& values = keywordValues.getAllValues();

    // Replacements run in key order on the growing result, so a later keyword also acts inside an
    // earlier one's value: with A as "B1" and B as "x", "A" becomes "B1" and then "x1". Names
    // match inside longer words too, and an empty name is skipped.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            result = result.replace (names[i], values[i]);

    return result;
}

void SkinSource::clearParameterValues()
{
    keywordValues.clear();
    scriptValues.clear();
}

// Copies the files listed under the skin's root into the destination, keeping their subfolders. It
// stops at the first failure and leaves the files written so far. A skin with an empty root takes
// the whole file list.
bool SkinSource::exportSkin (int skinIndex, const juce::File& destination)
{
    auto* skin = getSkinDescription (skinIndex);

    if (skin == nullptr)
        return false;

    // The prefix names a folder: "dark" takes "dark/…", never "darker/…".
    auto prefix = skin->relativeRootPath.replaceCharacter ('\\', '/').trimCharactersAtEnd ("/");

    if (prefix.isNotEmpty())
        prefix << "/";

    juce::HeapBlock<char> buffer (kExportChunkBytes);

    for (auto& listed : getFileList())
    {
        // The stream is opened by the listed name with its own separators, minus any query. The
        // form with forward slashes serves the prefix test and the target path.
        const auto path = withoutQuery (listed);
        const auto slashed = path.replaceCharacter ('\\', '/');

        if (!slashed.startsWith (prefix))
            continue;

        auto in = createInputStream (path);

        if (in == nullptr)
            return false;

        // Cutting the prefix makes the path relative to the skin: "dark/img/a.png" under "dark/"
        // is written to "img/a.png" in the destination.
        const auto target = destination.getChildFile (slashed.substring (prefix.length()));

        // A listed name that climbs out of the destination is not written.
        if (!target.isAChildOf (destination))
            return false;

        // An existing target has to go first, because a JUCE file output stream opens an existing
        // file at its end and would append to it.
        if (!target.getParentDirectory().createDirectory() || (target.exists() && !target.deleteFile()))
            return false;

        // Unbuffered: every chunk is written at once and its failure seen; no sync to disk is forced.
        juce::FileOutputStream out (target, 0);

        if (out.failedToOpen())
            return false;

        for (;;)
        {
            // Reads until nothing more comes: a file of 500000 bytes can take chunks of 240000,
            // 240000 and 20000. A negative result ends the loop like zero does.
            const auto got = in->read (buffer.get(), kExportChunkBytes);

            if (got <= 0)
                break;

            if (!out.write (buffer.get(), (size_t)got))
                return false;
        }

        if (out.getStatus().failed())
            return false;
    }

    return true;
}

void SkinSource::clearTextCache()
{
    // The argument positions are offsets into loaded texts, so they are dropped together with the
    // cached resources.
    argumentPositionCache.clear();
    releaseCachedResources();
}

juce::int64 SkinSource::pictureCacheKey (const juce::String& sourceIdentity, const juce::String& name)
{
    // The line break keeps the two parts apart; without it "ab" with "c" and "a" with "bc" would
    // give the same key.
    return (sourceIdentity + "\n" + name).hashCode64();
}

namespace
{
    juce::Image refusePicture (const juce::String& name, const juce::String& why)
    {
        DeveloperConsole::logLine ("Picture not read: " + name + " (" + why + ")", 4);
        return {};
    }

    // Takes 64-bit sides so that their product does not overflow for the sizes image headers can
    // state. The product is tested too, since two permitted sides can still make too many pixels.
    bool isWithinPictureBounds (juce::int64 width, juce::int64 height)
    {
        return width <= SkinSource::kMaxPictureSide && height <= SkinSource::kMaxPictureSide &&
               width * height <= SkinSource::kMaxPicturePixels;
    }

    /** The size a GIF's or JPEG's header gives, which JUCE's readers allocate before reading a pixel; -1 x -1
        when the header names none. */
    std::pair<juce::int64, juce::int64> headerSize (const unsigned char* bytes, size_t size)
    {
        // GIF stores its width at byte 6 and its height at byte 8, low byte first: 0x40 0x01 is
        // 320. Ten bytes must be present to read both.
        if (size >= 10 && std::memcmp (bytes, "GIF", 3) == 0)
            return {bytes[6] | (bytes[7] << 8), bytes[8] | (bytes[9] << 8)};

        // Walks the JPEG segments that follow the two-byte start marker. The largest offset read
        // below is at + 8, hence the test for nine remaining bytes.
        for (size_t at = 2; size >= 4 && bytes[0] == 0xff && bytes[1] == 0xd8 && at + 9 <= size;)
        {
            if (bytes[at] != 0xff)
                break;

            const auto marker = bytes[at + 1];

            // Markers C0 to CF start a frame, except C4, C8 and CC, which have other uses. The
            // frame stores the height before the width, high byte first, so the two are swapped
            // for the result.
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc)
                return {(bytes[at + 7] << 8) | bytes[at + 8], (bytes[at + 5] << 8) | bytes[at + 6]};

            // The length counts its own two bytes but not the marker's: a length of 16 moves on by
            // 18. Even a length of zero moves on by two, so the walk ends.
            at += 2 + (size_t)((bytes[at + 2] << 8) | bytes[at + 3]);
        }

        return {-1, -1};
    }

    juce::String sizeText (juce::int64 width, juce::int64 height)
    {
        return "a picture of " + juce::String (width) + " x " + juce::String (height) +
               " is larger than a skin's picture may be";
    }
} // namespace

// Decodes PNG data through libpng and other data through JUCE's formats. On both roads the stated
// size is tested before the pixels are allocated, and a failure is logged under the given name and
// gives a null image.
juce::Image SkinSource::decodePicture (const void* data, size_t size, const juce::String& name)
{
    static constexpr unsigned char pngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

    // The size is tested first so that the comparison does not read past the end of short data.
    if (size < sizeof (pngSignature) || std::memcmp (data, pngSignature, sizeof (pngSignature)) != 0)
    {
        const auto [width, height] = headerSize (static_cast<const unsigned char*> (data), size);

        // A header without a known size gives -1 x -1, whose product is 1; this passes, and the
        // format search decides what becomes of the data.
        if (!isWithinPictureBounds (width, height))
            return refusePicture (name, sizeText (width, height));

        // The stream refers to the caller's bytes without copying them, so they must stay alive
        // until decoding is done.
        juce::MemoryInputStream header (data, size, false);
        auto* format = juce::ImageFileFormat::findImageFormatForStream (header);

        if (format == nullptr)
            return refusePicture (name, "no picture format reads it");

        // Decoding has to begin at the first byte, wherever the format search has left the stream.
        header.setPosition (0);
        const auto image = format->decodeImage (header);

        if (!image.isValid())
            return refusePicture (name, "the picture is damaged");

        return image;
    }

    // libpng's own error road: its failures end in an answer, never in a jump through JUCE's reader.
    png_image png{};
    // libpng checks this version before it reads, and it expects the rest of the structure to be
    // zeroed.
    png.version = PNG_IMAGE_VERSION;

    if (png_image_begin_read_from_memory (&png, data, size) == 0)
        return refusePicture (name, "the picture is damaged: " + juce::String (png.message));

    if (!isWithinPictureBounds (png.width, png.height))
    {
        // The successful start allocated reading state that finishing would have released. Since
        // finishing is skipped here, it is freed by hand; the width and height stay in the
        // structure for the message.
        png_image_free (&png);
        return refusePicture (name, sizeText (png.width, png.height));
    }

    // Asks libpng to convert any PNG layout to four bytes per pixel, in the order JUCE's ARGB
    // pixels have in little-endian memory. The image needs no clearing because a successful read
    // fills it completely.
    png.format = PNG_FORMAT_BGRA;
    juce::Image image (juce::Image::ARGB, (int)png.width, (int)png.height, false);
    {
        juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);

        if (png_image_finish_read (&png, nullptr, pixels.data, pixels.lineStride, nullptr) == 0)
            return refusePicture (name, "the picture is damaged: " + juce::String (png.message));

        // libpng delivers straight alpha, while JUCE's ARGB images hold premultiplied colours: red
        // 200 at alpha 128 becomes about 100. Without this step, half-transparent edges would be
        // drawn too bright.
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
                reinterpret_cast<juce::PixelARGB*> (pixels.getPixelPointer (x, y))->premultiply();
    }
    return image;
}

juce::Image SkinSource::readPictureFile (const juce::File& file, const juce::String& name)
{
    // The modification time is part of the key, so a file that has changed misses its old cache
    // entry and is read again. The name serves the messages and stays out of the key.
    const auto hash = pictureCacheKey ("file:" + file.getFullPathName() + "@" +
                                           juce::String (file.getLastModificationTime().toMilliseconds()),
                                       {});
    auto image = juce::ImageCache::getFromHashCode (hash);
    juce::MemoryBlock bytes;

    // Returns the cached picture, or a null image if the file is missing or cannot be loaded.
    if (image.isValid() || !file.existsAsFile() || !file.loadFileAsData (bytes))
        return image;

    image = decodePicture (bytes.getData(), bytes.getSize(), name);

    // Failures are not cached, so a later request reads the file again.
    if (image.isValid())
        juce::ImageCache::addImageToCache (image, hash);

    return image;
}

juce::URL SkinSource::nameToUrl (const juce::String& name)
{
    // JUCE reads a plus sign in a URL's parameters as a space; escaped, "1+2" arrives as "1+2".
    return juce::URL (name.replace ("+", "%2B"));
}

// JUCE recognises the encoding from the bytes. It takes the length as an int, so the size is
// capped to keep the cast from turning it negative.
juce::String SkinSource::decodeText (const void* data, size_t size)
{
    return juce::String::createStringFromData (
        data, (int)juce::jmin (size, (size_t)std::numeric_limits<int>::max()));
}

// The first character after leading blanks decides: "1", "true" and "Yes" are true, "on" is false.
// The fallback applies to a missing attribute, whereas one that is present but empty is false.
bool SkinSource::readBoolean (const juce::XmlElement& element, const juce::String& name, bool fallback)
{
    if (!element.hasAttribute (name))
        return fallback;

    const auto value = element.getStringAttribute (name).trimStart();
    return value.isNotEmpty() && juce::String ("1tTyY").containsChar (value[0]);
}

// A new engine for each call keeps variables of one expression out of the next. The limit of one
// second stops an endless loop, which then gives "undefined" like any other failure.
juce::String SkinSource::evaluateExpression (const juce::String& expression)
{
    juce::JavascriptEngine engine;
    engine.maximumExecutionTime = juce::RelativeTime::seconds (1.0);

    auto outcome = juce::Result::ok();
    const auto value = engine.evaluate (expression, &outcome);
    return outcome.failed() ? juce::String ("undefined") : value.toString();
}

// Rebuilds the skin list. An empty manifest text leaves the old list and values in place, while a
// text that does not parse empties the list and returns false.
bool SkinSource::readManifest()
{
    // A dot in the last part of the root marks it as the manifest file itself: "skins/night.xml"
    // is used as it is, while "skins" becomes "skins/manifest.xml".
    auto last = rootPath.fromLastOccurrenceOf ("/", false, false).fromLastOccurrenceOf ("\\", false, false);
    juce::String manifestPath;

    if (last.containsChar ('.'))
        manifestPath = rootPath;
    else
        manifestPath = rootPath.isEmpty() ? juce::String ("manifest.xml") : rootPath + "/manifest.xml";

    setManifestFile (manifestPath);
    const auto text = loadText (manifestPath);

    if (text.isEmpty())
        return false;

    skins.clear();
    bool result = false;

    if (auto root = SkinDocumentParser::parseAndLog (text, manifestPath))
    {
        if (root->hasTagName ("manifest"))
        {
            if (readBoolean (*root, "hasMultipleSkins", false))
            {
                for (auto* skin : root->getChildWithTagNameIterator ("skin"))
                {
                    // Without a manifestPath the skin's manifest is expected in its root folder:
                    // "dark" gives "dark/manifest.xml". The root given here also overrides the one
                    // in the skin's own manifest.
                    const auto skinRoot = exactChildText (*skin, "relativeRootPath");
                    auto subPath = skin->getChildByName ("manifestPath") != nullptr
                                       ? exactChildText (*skin, "manifestPath")
                                       : skinRoot + "/manifest.xml";
                    const auto subText = loadText (subPath);

                    // A skin whose manifest is empty or does not parse is left out, so indexes
                    // count the skins that were read, not the entries in the main manifest.
                    if (subText.isEmpty())
                        continue;

                    if (auto subRoot = SkinDocumentParser::parseAndLog (subText, subPath))
                        readSkinDescription (*subRoot, skinRoot);
                }
            }
            else
            {
                readSkinDescription (*root, {});
            }

            result = true;
        }
        else if (root->hasTagName ("application"))
        {
            // An application document at this place stands for a single default skin with an empty
            // root and no parameters or presets.
            SkinDescription description;
            description.isDefault = true;
            description.fromManifest = false;
            description.name = "Default";
            description.description = "Default";
            skins.add (description);
            result = true;
        }
    }

    // Comes after the list is rebuilt, because the defaults are taken from the new description at
    // the current index.
    applyDefaultParameterValues();
    return result;
}

// Appends one description, so its index is its place in reading order. Most texts are found
// whatever the case of their tags, but relativeRootPath, parameters and the tags below it must
// match exactly.
void SkinSource::readSkinDescription (const juce::XmlElement& root, const juce::String& givenRootPath)
{
    SkinDescription description;
    description.isDefault = readBoolean (root, "default", false);
    description.fromManifest = true;
    description.name = childText (root, "name");
    description.description = childText (root, "description");
    description.version = childText (root, "version");
    description.preview = childText (root, "preview");
    description.relativeRootPath =
        givenRootPath.isNotEmpty() ? givenRootPath : exactChildText (root, "relativeRootPath");

    if (auto* parameters = root.getChildByName ("parameters"))
    {
        for (auto* child : parameters->getChildIterator())
        {
            if (child->hasTagName ("keyword") || child->hasTagName ("script"))
            {
                SkinParameter parameter;
                // The tag name becomes the kind, which later decides whether a value is stored as
                // a keyword or a script value.
                parameter.kind = child->getTagName();
                parameter.displayName = child->getStringAttribute ("displayName");
                parameter.paramName = child->getStringAttribute ("paramName");
                parameter.defaultParamValue = child->getStringAttribute ("defaultParamValue");
                parameter.paramEditorType = child->getStringAttribute ("paramEditorType");
                // The defaults differ: a parameter that says nothing is not savable but is
                // visible.
                parameter.savable = readBoolean (*child, "savable", false);
                parameter.visible = readBoolean (*child, "visible", true);
                description.parameters.add (parameter);
            }
            else if (child->hasTagName ("preset"))
            {
                SkinPreset preset;
                preset.presetName = child->getStringAttribute ("presetName");
                preset.displayName = child->getStringAttribute ("displayName");
                preset.paramEditorType = child->getStringAttribute ("paramEditorType");

                for (auto* entry : child->getChildIterator())
                    if (entry->hasTagName ("keyword") || entry->hasTagName ("script"))
                        preset.entries.add ({entry->getTagName(), entry->getStringAttribute ("paramName"),
                                             entry->getStringAttribute ("paramValue")});

                description.presets.add (preset);
            }
        }
    }

    skins.add (description);
}

void SkinSource::applyDefaultParameterValues()
{
    auto* skin = getSkinDescription (currentSkin);

    // With no skin selected the present values stay as they are.
    if (currentSkin == -1 || skin == nullptr)
        return;

    clearParameterValues();

    for (auto& parameter : skin->parameters)
    {
        if (parameter.kind == "keyword")
            keywordValues.set (parameter.paramName, parameter.defaultParamValue);
        else
            scriptValues.set (parameter.paramName, parameter.defaultParamValue);
    }
}

// Builds a drawing from SVG bytes after putting in URL arguments and then keyword values. A null
// result has two meanings, told apart by isDrawing: false says the bytes are not markup and may be
// tried as a picture, true says they are markup but gave no drawing.
std::unique_ptr<juce::Drawable> SkinSource::makeDrawing (const juce::URL& url, const juce::MemoryBlock& bytes,
                                                         bool isXml, bool& isDrawing) const
{
    isDrawing = false;
    auto text = decodeText (bytes.getData(), bytes.getSize());
    const auto& names = url.getParameterNames();
    const auto& values = url.getParameterValues();

    // Arguments go first, so a keyword name inside an argument's value is still replaced by the
    // next step.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            text = text.replace (names[i], values[i]);

    text = applyKeywordParameters (text, isXml);

    // Only a text that opens like a markup document is read as one; pictures fall back without a message.
    // Markup goes through the guard alone: what it refuses, or what is no drawing, is not read again by an
    // unguarded road.
    if (!text.trimStart().startsWithChar ('<'))
        return {};

    isDrawing = true;
    auto root = SkinDocumentParser::parseAndLog (text, url.toString (false));

    if (root == nullptr || !root->hasTagName ("svg"))
        return {};

    auto drawing = juce::Drawable::createFromSVG (*root);

    // Copies the slice map onto the drawing, because the parsed document is destroyed on return
    // and the drawing would otherwise not carry it.
    if (drawing != nullptr)
        if (auto* data = root->getChildByName ("halvorn-data"))
            if (data->hasAttribute ("slice-map"))
                drawing->getProperties().set ("slice-map", data->getStringAttribute ("slice-map"));

    return drawing;
}

} // namespace maquillage
