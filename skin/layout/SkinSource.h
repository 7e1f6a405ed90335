#pragma once

#include "skin/layout/SkinDescription.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

namespace maquillage
{

/** Where a skin's documents, pictures and drawings come from, and what the skin says about itself: the
    skins its manifest lists, the one selected, its parameter values, which it substitutes into every
    document it serves, and a cache of argument positions for documents loaded with arguments. The
    concrete sources read from built-in resources, a folder or a zip archive. Message thread, unless a
    caller owns the source alone. */
class SkinSource
{
public:
    virtual ~SkinSource() = default;

    /** The key the skin manager stores this skin's parameter values under, e.g. skins-Dark_0. */
    virtual juce::String getSkinIdentifier() const;

    /** Remembers the manifest's file where the source has files; nothing otherwise. */
    virtual void setManifestFile (const juce::String& path);

    /** Every document of the source, as relative paths with "/" separators. */
    virtual juce::StringArray getFileList() const = 0;

    /** The current skin's "application.xml" (selecting the default skin when none is selected yet). */
    virtual juce::String loadApplicationDocument();

    /** The document below the current skin's root, with the keyword values substituted. */
    virtual juce::String loadText (const juce::String& name);

    /** The document the URL's address names with its query arguments filled in ("%eval(…)%" values are
        evaluated first), then the keyword values substituted. */
    virtual juce::String loadTextWithArguments (const juce::URL& url);

    /** A picture below the given skin's root (-1: the current one), else the name as a full path; null
        for an empty name or one with an unfilled placeholder. */
    virtual juce::Image loadImage (const juce::String& name, int skinIndex);

    /** A drawing below the current skin's root; the name may carry URL arguments. */
    virtual std::unique_ptr<juce::Drawable> loadDrawable (const juce::String& name);

    /** Whether the source is compiled into the program. */
    virtual bool isBuiltIn() const { return builtIn; }

    /** The number of skins the manifest lists. */
    virtual int getNumSkins() const { return skins.size(); }

    /** The skin at the index, or null. */
    virtual const SkinDescription* getSkinDescription (int index) const;

    /** The first skin marked default, or -1. */
    virtual int findDefaultSkin() const;

    /** Selects a skin (-1 or below: the default one); false only when an index past the end was kept. */
    virtual bool selectSkin (int index);

    /** The selected skin, or -1. */
    virtual int getCurrentSkinIndex() const { return currentSkin; }

    /** The path or name the source was made with. */
    virtual juce::String getRootPath() const { return rootPath; }

    /** A copy of the named preset of the skin, or an empty preset. */
    virtual SkinPreset getPreset (int skinIndex, const juce::String& presetName) const;

    /** Stores the preset's values of the current skin, each by its kind. */
    virtual void applyPreset (const juce::String& presetName);

    /** The default value of the current skin's parameter, or an empty text. */
    virtual juce::String getParameterDefaultValue (const juce::String& name) const;

    /** Copies of both value maps. */
    virtual SkinParameterValues getParameterValues() const;

    /** Replaces both value maps. */
    virtual void setParameterValues (const SkinParameterValues& values);

    /** Whether a keyword or script value has the name. */
    virtual bool hasParameterValue (const juce::String& name) const;

    /** The keyword value, else the script value, else an empty text. */
    virtual juce::String getParameterValue (const juce::String& name) const;

    /** Sets a script value. */
    virtual void setScriptParameterValue (const juce::String& name, const juce::String& value);

    /** The keyword value, or an empty text. */
    virtual juce::String getKeywordParameterValue (const juce::String& name) const;

    /** Sets a keyword value. */
    virtual void setKeywordParameterValue (const juce::String& name, const juce::String& value);

    /** Replaces the keyword values. */
    virtual void setKeywordParameterValues (const juce::StringPairArray& values);

    /** A copy of the keyword values. */
    virtual juce::StringPairArray getKeywordParameterValues() const { return keywordValues; }

    /** Replaces every keyword name of the text by its value, in the order of the values. The XML flag says
        what kind of document the text is; "+" is left alone (URL names escape it where they are made). */
    virtual juce::String applyKeywordParameters (const juce::String& text, bool isXml) const;

    /** Empties both value maps. */
    virtual void clearParameterValues();

    /** Does nothing. */
    virtual void extensionHook() {}

    /** Copies the skin's files into the folder; false at the first file that cannot be read or written
        (files already copied stay). */
    virtual bool exportSkin (int skinIndex, const juce::File& destination);

    /** The text at the path, decoded; empty when missing. */
    virtual juce::String readText (const juce::String& path) = 0;

    /** The picture at the path, or null. */
    virtual juce::Image readImage (const juce::String& path) = 0;

    /** The drawing at the path (which may carry URL arguments), or null. */
    virtual std::unique_ptr<juce::Drawable> readDrawable (const juce::String& path) = 0;

    /** A stream over the file at the path, or null. */
    virtual std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) = 0;

    /** Lets the image cache drop pictures no one holds. */
    virtual void releaseCachedResources() {}

    /** Forgets the cached argument positions, then releases cached resources. */
    void clearTextCache();

    /** A URL for a skin name that may carry arguments: "+" is escaped first, so that it stays a "+"
        instead of becoming a space. Any thread. */
    static juce::URL nameToUrl (const juce::String& name);

    /** Decodes a document's bytes: byte-order marks honoured, UTF-8, else Windows-1252. Any thread. */
    static juce::String decodeText (const void* data, size_t size);

    /** A boolean attribute of a manifest: true when its first non-blank character is 1, t, T, y or Y. */
    static bool readBoolean (const juce::XmlElement& element, const juce::String& name, bool fallback);

    /** Evaluates a "%eval(…)%" expression with a fresh script interpreter that may run for one second;
        "undefined" when it fails. Any thread. */
    static juce::String evaluateExpression (const juce::String& expression);

    /** The image cache key of a picture: the hash of the source's identity and the picture's name, so
        that two sources' pictures of one name never stand for each other. Any thread. */
    static juce::int64 pictureCacheKey (const juce::String& sourceIdentity, const juce::String& name);

    /** The widest and tallest a skin's bitmap may be, and the most pixels it may hold. */
    static constexpr int kMaxPictureSide = 16384;
    static constexpr juce::int64 kMaxPicturePixels = 8192 * 8192;

    /** Decodes a skin's bitmap: PNG by a reader that refuses damaged data, other formats by JUCE's readers;

        a picture larger than the bounds above, or bytes no reader takes, give a null image and the level-4
        line "Picture not read: <name> (<why>)". Any thread. */
    static juce::Image decodePicture (const void* data, size_t size, const juce::String& name);

    /** The file's bitmap through decodePicture, cached by its path and modification time; null when it is
        missing or refused. Message thread. */
    static juce::Image readPictureFile (const juce::File& file, const juce::String& name);

protected:
    /** Stores the root path and the initial skin; the concrete source reads the manifest at the end of its
        own construction. */
    SkinSource (const juce::String& rootPath, int initialSkin);

    /** Reads the manifest named by the root path into the skin list; false when there is none. */
    bool readManifest();

    /** The drawing rules shared by every source: the text is filled with the URL's arguments and the
        keyword values; an "svg" root becomes a drawing (null when the SVG reader makes none). A text that
        opens like markup is read by the guarded parser alone (its refusal logged where it was found) and
        sets isDrawing, drawing or not; isDrawing false means the bytes are no markup, and the caller may
        decode them as a bitmap. */
    std::unique_ptr<juce::Drawable> makeDrawing (const juce::URL& url, const juce::MemoryBlock& bytes,
                                                 bool isXml, bool& isDrawing) const;

    juce::String rootPath;
    bool builtIn = true;
    juce::Array<SkinDescription> skins;
    int currentSkin = -1;
    juce::String currentSkinRoot;
    juce::StringPairArray keywordValues{true};
    juce::StringPairArray scriptValues{true};

private:
    struct ArgumentPosition
    {
        int index = 0;
        juce::String name;
    };

    void readSkinDescription (const juce::XmlElement& root, const juce::String& givenRootPath);
    void applyDefaultParameterValues();

    // Keyed by the document name and the argument names of the load that computed the positions.
    std::map<juce::String, std::vector<ArgumentPosition>> argumentPositionCache;

    JUCE_DECLARE_NON_COPYABLE (SkinSource)
};

} // namespace maquillage
