#pragma once

#include "skin/layout/SkinSourceBinaryData.h"

namespace torvane_program
{

/** The program's built-in skin: a skin source over a table of named resources compiled into the program,
    found through a lookup function. Documents and pictures are asked for with "/" or "\" separators;
    streams only by the exact "\" name, over the table's bytes in place. Message thread, unless a caller
    owns the source alone. */
class SkinBinaryData : public maquillage::SkinSourceBinaryData
{
public:
    /** Finds a resource by its exact name: its constant bytes with their number, or null with a size of 0. */
    using Lookup = const char* (*)(const juce::String& name, int& size);

    /** Reads the manifest under the skin name ("": the table's "manifest.xml"); skin 0 selected at first.
        The names are not copied and must outlive the source. */
    SkinBinaryData (const juce::String& skinName, const char* const* names, int numNames, Lookup lookup,
                    const juce::String& mainDocumentName);

    /** Every name of the table, in table order. */
    juce::StringArray getFileList() const override;

    /** The current skin's main document. */
    juce::String loadApplicationDocument() override;

    /** The resource as a drawing: its name without the query is looked up, the query's names replaced by
        their values in the text and the skin's keywords substituted; an SVG root becomes a drawing (null
        when the SVG makes none). Another resource is looked up by the whole path, query included, and
        decoded as a picture. Null for unknown names. */
    std::unique_ptr<juce::Drawable> readDrawable (const juce::String& path) override;

    /** A stream over the resource's bytes in place, found by the path exactly as given; null when unknown. */
    std::unique_ptr<juce::InputStream> createInputStream (const juce::String& path) override;

    /** The name of the main document the source was made with. */
    const juce::String& getMainDocumentName() const noexcept { return mainDocumentName; }

protected:
    /** This table's own identity: its pictures never stand for another source's of the same name. */
    juce::String getPictureCacheIdentity() const override;

    /** A PNG through libpng's guarded reader, other pictures through the toolkit's formats. */
    juce::Image decodePicture (const char* data, int size) const override;

    /** The table's lookup. */
    const char* findResource (const juce::String& name, int& size) const override;

private:
    const char* const* names;
    int numNames;
    Lookup lookup;
    juce::String mainDocumentName;
};

} // namespace torvane_program
