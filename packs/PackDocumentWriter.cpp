/*
 * Writes packs of the sample library as JSON documents into a folder, with media and track
 * documents under "samples" and images under "artworks". The entry points gather pack rows and
 * hand them to one FolderWriter, which walks sessions, grids and pads and writes the pack document
 * last, once the session and sample names are known. The writer is shared by the rows of a call
 * because its record of used names keeps packs in the same folder from taking each other's files.
 * Cancellation or a failed session or pack document ends the call with false and leaves the files
 * written so far; a failed media or artwork copy is just logged.
 */
#include "packs/PackDocumentWriter.h"

#include "packs/ExportConverter.h"
#include "packs/TrackImport.h"

#include "engine/import/ImportRequest.h"
#include "library/Collection.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleGrid.h"
#include "library/SamplePack.h"
#include "library/SamplePackColumn.h"
#include "library/SamplePad.h"
#include "library/SampleTrack.h"

#include <cstdio>
#include <map>
#include <set>

namespace torvane_engine
{

namespace
{
    // Tracks of this media type are converted when the request names a codec; the others are
    // copied as they are.
    constexpr int kAudioMediaType = 1;

    samples::Database* writerLibrary()
    {
        auto* library = samples::Collection::getInstance();
        return library != nullptr ? library->getDatabase() : nullptr;
    }

    // The var owns the new object by reference count. It holds an object even for an empty set,
    // which is why callers use getDynamicObject() on the result without a null test.
    juce::var objectOf (const juce::NamedValueSet& values)
    {
        auto* object = new juce::DynamicObject();
        for (const auto& value : values)
            object->setProperty (value.name, value.value);
        return juce::var (object);
    }

    /** The name up to its last "." and the rest from it ("" without a "."). */
    std::pair<juce::String, juce::String> splitExtension (const juce::String& name)
    {
        // "kick.v2.wav" splits into "kick.v2" and ".wav", "kick" into "kick" and "". The dot stays
        // with the extension, so joining both parts gives the name back.
        const auto dot = name.lastIndexOfChar ('.');
        return dot < 0 ? std::pair{name, juce::String()}
                       : std::pair{name.substring (0, dot), name.substring (dot)};
    }

    /** The folder's child base + extension, or the first of base(2), base(3), ... that does not exist. */
    juce::File freeChild (const juce::File& folder, const juce::String& base, const juce::String& extension,
                          const std::function<bool (const juce::File&)>& taken)
    {
        // Picks a name without creating the file, so the caller has to write it before asking
        // again, or the same name is handed out twice. With "4x4.json" taken the next is
        // "4x4(2).json".
        auto file = folder.getChildFile (base + extension);
        for (int n = 2; taken (file); ++n)
            file = folder.getChildFile (base + "(" + juce::String (n) + ")" + extension);
        return file;
    }

    // A folder of that name counts as taken too.
    bool fileExists (const juce::File& file)
    {
        return file.exists();
    }

    bool isAudioTrack (const samples::SampleTrack& track)
    {
        return track.getMediaTypeId() == kAudioMediaType;
    }

    /** Writes one folder's packs; the names used stay known across the packs of one call. */
    class FolderWriter
    {
    public:
        // Keeps references to the database and the request, so both must outlive the writer.
        FolderWriter (samples::Database& db, const juce::File& folder, ImportRequest& r)
            : database (db), root (folder), samplesFolder (folder.getChildFile ("samples")),
              artworks (folder.getChildFile ("artworks")), request (r)
        {
        }

        // Writes one pack: its session files first, then the pack document that lists them. The
        // sample list starts empty for the pack, while exported and documentOwners carry on from
        // the packs before it.
        bool writePack (const samples::Database::DatabaseItem::Ptr& row)
        {
            samples::SamplePack pack (row);
            packIsUser = pack.isUser();
            sampleNames.clear();
            auto packObject = objectOf (pack.toArchiveValues());

            juce::Array<juce::var> sessionNames;
            for (int i = 0; i < pack.getNumSessions(); ++i)
            {
                if (request.isCancelled())
                    return false;
                const auto* session = pack.getSession (i);
                // The name comes from the grid size. The file is written before the next turn
                // looks for a free one, so two sessions of 4 by 4 become "4x4.json" and
                // "4x4(2).json".
                const auto file =
                    freeChild (root,
                               PackDocumentWriter::shortestNumber (session->getColumnCount()) + "x" +
                                   PackDocumentWriter::shortestNumber (session->getRowCount()),
                               ".json", fileExists);
                if (!writeSession (*session, file))
                    return false;
                sessionNames.add (file.getFileName());
            }

            juce::Array<juce::var> samples;
            for (const auto& name : sampleNames)
                samples.add (name);
            packObject.getDynamicObject()->setProperty ("samples", samples);
            packObject.getDynamicObject()->setProperty ("sessions", sessionNames);

            // A name that is no file name (a "/", a leading ".") would hide the document from the reader.
            auto base = juce::File::createLegalFileName (pack.getName()).trimCharactersAtStart (".");
            // Reached when nothing is left of the name, for instance when it consists of dots.
            if (base.isEmpty())
                base = "Pack";
            // Session files already lie in the same folder, so a pack called "4x4" with a 4 by 4
            // session ends up in "4x4(2).json".
            return PackDocumentWriter::writeDocument (packObject,
                                                      freeChild (root, base, ".json", fileExists));
        }

    private:
        // Builds the whole session in memory and writes it at the end. A cancellation between pads
        // therefore leaves no session file, though media and track documents of earlier pads are
        // already on disk.
        bool writeSession (const samples::SampleSession& session, const juce::File& file)
        {
            auto sessionObject = objectOf (session.toArchiveValues());

            juce::Array<juce::var> columns;
            for (auto* row : database.getSamplePackColumnItems (session.getId()))
                columns.add (objectOf (samples::SamplePackColumn (row).toArchiveValues()));

            juce::Array<juce::var> grids;
            for (auto* row : database.getSampleGridItems (session.getId()))
            {
                samples::SampleGrid grid (row);
                auto gridObject = objectOf (grid.toArchiveValues());
                juce::Array<juce::var> pads;
                for (auto* padRow : database.getSamplePadItems (grid.getId()))
                {
                    if (request.isCancelled())
                        return false;
                    const auto pad = padObject (samples::SamplePad (padRow));
                    // Pads whose track is not in the library are dropped from the document.
                    if (!pad.isVoid())
                        pads.add (pad);
                }
                gridObject.getDynamicObject()->setProperty ("pads", pads);
                grids.add (gridObject);
            }

            // The column objects go under "tracks", the key PackDocumentReader takes them from.
            sessionObject.getDynamicObject()->setProperty ("tracks", columns);
            sessionObject.getDynamicObject()->setProperty ("grids", grids);
            return PackDocumentWriter::writeDocument (sessionObject, file);
        }

        /** The pad's object with its media and documents written; void for a pad without a track. */
        juce::var padObject (const samples::SamplePad& pad)
        {
            auto trackRow = database.getSampleTrackItem (pad.getSampleTrackId());
            if (trackRow == nullptr)
                return {};
            const samples::SampleTrack track (trackRow);

            auto values = pad.toArchiveValues();
            if (!samples::LibraryEnvironment::isVideoEdition())
                values.remove ("generatorState");
            auto object = objectOf (values);

            // The claimed name can differ from the export name, and from here on the pad, the
            // media file and the track document must all use the claimed one.
            const auto sampleName = claimSampleName (PackDocumentWriter::exportSampleName (request, track));
            const auto documentFile = samplesFolder.getChildFile (TrackImport::documentNameOf (sampleName));
            // Reserves the document name with an empty file. The substitute below looks for a free
            // name on disk, and without this file one with the same base name would take the main
            // sample's document; the content follows further down.
            if (!documentFile.exists())
                documentFile.create();
            object.getDynamicObject()->setProperty ("sampleName", sampleName);

            // -1 means no substitute. An id whose track is gone leaves the pad without
            // "sampleAudioSubstituteName".
            if (const auto id = pad.getAudioSubstituteSampleTrackId(); id != -1)
                if (auto substituteRow = database.getSampleTrackItem (id))
                    addSubstitute (*object.getDynamicObject(), samples::SampleTrack (substituteRow));

            // Stays outside the test below: a second pack using a sample that was already exported
            // must still list it, although its files are not written again.
            addSampleName (sampleName);
            // insert() reports true the first time a name is seen, so pads and packs sharing a
            // sample name export its media, artworks and document once.
            if (exported.insert (sampleName).second)
            {
                exportMedia (track, sampleName);
                copyArtworks (track);
                PackDocumentWriter::writeTrackDocument (track, documentFile, sampleName, packIsUser);
            }
            return object;
        }

        /** The substitute's sample gets the first free document beside the main one's and its name. */
        void addSubstitute (juce::DynamicObject& pad, const samples::SampleTrack& substitute)
        {
            // Unlike claimSampleName(), this takes a new document on each call, even for a
            // substitute used before. Beside a main "kick.wav", a substitute "kick.wav" gets
            // "kick(2).json" and the name "kick(2).wav"; the next one gets "kick(3)".
            const auto [base, extension] =
                splitExtension (PackDocumentWriter::exportSampleName (request, substitute));
            const auto documentFile = freeChild (samplesFolder, base, ".json", fileExists);
            const auto name = documentFile.getFileNameWithoutExtension() + extension;
            // Records the owner so that a later claimSampleName() does not give this document to
            // another sample.
            documentOwners[documentFile.getFileName()] = name;
            pad.setProperty ("sampleAudioSubstituteName", name);
            addSampleName (name);
            if (exported.insert (name).second)
                exportMedia (substitute, name);
            PackDocumentWriter::writeTrackDocument (substitute, documentFile, name, packIsUser);
        }

        /** The sample name, or, when another sample's document already bears its document name, the
            first name(2), name(3), ... whose document is free, so no pad reads another file's document. */
        juce::String claimSampleName (const juce::String& name)
        {
            // A document known from this call is taken when it describes a different sample name.
            // One not known is taken when it already exists on disk, as in a folder that was not
            // empty.
            const auto owned = [this, &name] (const juce::String& documentName)
            {
                const auto found = documentOwners.find (documentName);
                return found != documentOwners.end() ? found->second != name
                                                     : samplesFolder.getChildFile (documentName).exists();
            };
            const auto document = TrackImport::documentNameOf (name);
            if (!owned (document))
            {
                documentOwners[document] = name;
                return name;
            }

            // Reached when the plain name is taken. If "kick.wav" owns "kick.json", then
            // "kick.aif" becomes "kick(2).aif" with "kick(2).json", since two media files cannot
            // share one track document.
            const auto [base, extension] = splitExtension (name);
            for (int n = 2;; ++n)
            {
                const auto candidate = base + "(" + juce::String (n) + ")" + extension;
                const auto candidateDocument = TrackImport::documentNameOf (candidate);
                const auto found = documentOwners.find (candidateDocument);
                // Finds the name an earlier pad was given, so a second pad with "kick.aif" gets
                // "kick(2).aif" again rather than "kick(3).aif".
                if (found != documentOwners.end() && found->second == candidate)
                    return candidate;
                if (found == documentOwners.end() && !samplesFolder.getChildFile (candidateDocument).exists())
                {
                    documentOwners[candidateDocument] = candidate;
                    return candidate;
                }
            }
        }

        void addSampleName (const juce::String& name) { sampleNames.addIfNotAlreadyThere (name); }

        void exportMedia (const samples::SampleTrack& track, const juce::String& sampleName)
        {
            const auto path = track.getFilePath();
            const auto target = samplesFolder.getChildFile (sampleName);
            // The path test comes first because a juce::File has to be built from an absolute
            // path. A failure is logged and the export goes on, so the documents may name a media
            // file that is absent from the folder.
            if (!juce::File::isAbsolutePath (path) ||
                !PackDocumentWriter::exportMediaFile (request, track, juce::File (path), target))
                juce::Logger::writeToLog ("Packs: the media file " + path.quoted() +
                                          " could not be exported as " + sampleName.quoted());
        }

        void copyArtworks (const samples::SampleTrack& track)
        {
            // Handles the full image and the thumbnail separately, so one can be missing without
            // holding back the other.
            for (const auto thumbnail : {false, true})
            {
                const auto path = track.getArtworkFilePath (thumbnail);
                if (path.isEmpty() || !juce::File (path).existsAsFile())
                    continue;
                const auto target = artworks.getChildFile (juce::File (path).getFileName());
                // An image keeps its file name, and one already present under that name is not
                // copied again, as tracks may share it.
                if (!target.exists() && !juce::File (path).copyFileTo (target))
                    juce::Logger::writeToLog ("Packs: the artwork " + path.quoted() +
                                              " could not be exported");
            }
        }

        samples::Database& database;
        const juce::File root, samplesFolder, artworks;
        ImportRequest& request;
        // Set by writePack() before any session is written, because the track documents depend on
        // it.
        bool packIsUser = false;
        juce::StringArray sampleNames;
        std::set<juce::String> exported;
        std::map<juce::String, juce::String> documentOwners; // track document name → the sample it describes
    };
} // namespace

// "%g" drops trailing zeros, so a count of 4.0 gives "4" and the file name "4x4", while 2.5 stays
// "2.5". It keeps six significant digits.
juce::String PackDocumentWriter::shortestNumber (double value)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%g", value);
    return juce::String (text);
}

// Writes indented UTF-8 without a byte order mark and with "\n" line ends on all platforms.
// replaceWithText() goes through a temporary file, so a failed write does not leave half a
// document.
bool PackDocumentWriter::writeDocument (const juce::var& document, const juce::File& file)
{
    return file.replaceWithText (juce::JSON::toString (document, false), false, false, "\n");
}

// Returns an empty list both for an unknown product id and for a missing library.
samples::Database::ItemArray PackDocumentWriter::productRows (const juce::String& productId)
{
    auto* database = writerLibrary();
    return database != nullptr ? database->selectItems ("samplePacks", {{"productId", productId}})
                               : samples::Database::ItemArray();
}

// Writes the rows in order and stops at the first failure. An empty list gives true with just the
// two folders made, so a caller that needs at least one pack has to check the rows itself.
bool PackDocumentWriter::writePackDocuments (const juce::File& folder,
                                             const samples::Database::ItemArray& packRows,
                                             ImportRequest& request)
{
    auto* database = writerLibrary();
    if (database == nullptr)
        return false;
    folder.getChildFile ("samples").createDirectory();
    folder.getChildFile ("artworks").createDirectory();

    FolderWriter writer (*database, folder, request);
    // A null row fails the whole call rather than being skipped.
    for (auto* row : packRows)
        if (row == nullptr || !writer.writePack (row))
            return false;
    return true;
}

bool PackDocumentWriter::writePackDocumentsForPack (const juce::File& folder, juce::int64 packId,
                                                    ImportRequest& request)
{
    auto* database = writerLibrary();
    if (database == nullptr)
        return false;
    samples::Database::ItemArray rows;
    rows.add (database->getSamplePackItem (packId));
    return writePackDocuments (folder, rows, request);
}

bool PackDocumentWriter::writePackDocumentsForProduct (const juce::File& folder,
                                                       const juce::String& productId, ImportRequest& request)
{
    return writePackDocuments (folder, productRows (productId), request);
}

// Derives the file name a track is exported under; claimSampleName() or addSubstitute() then makes
// it unique. With cleanup on and the codec "ogg", the audio file "/a/bk01.wav" of a track named
// "Big Kick" goes from "bk01.wav" to "Big Kick.wav" and then to "Big Kick.ogg".
juce::String PackDocumentWriter::exportSampleName (const ImportRequest& request,
                                                   const samples::SampleTrack& track)
{
    const auto path = track.getFilePath();
    auto name = path.fromLastOccurrenceOf ("/", false, false);
    // Cleanup takes the track's name but keeps the file's extension. When no legal name can be
    // made of it, the file's own name stays.
    if (request.cleanupNames)
        if (const auto legal = juce::File::createLegalFileName (track.getName()); legal.isNotEmpty())
            name = legal + splitExtension (name).second;
    if (request.codec.isNotEmpty() && isAudioTrack (track))
        name = splitExtension (name).first + "." + request.codec;
    return name;
}

bool PackDocumentWriter::exportMediaFile (const ImportRequest& request, const samples::SampleTrack& track,
                                          const juce::File& source, const juce::File& target)
{
    // Must be the same condition as in exportSampleName(), which sets the extension; if they
    // differed, a file's name would not match its format.
    if (request.codec.isNotEmpty() && isAudioTrack (track))
        return ExportConverter::convert (source, target);
    // Nothing to copy when both are the same file; this counts as success without checking that it
    // exists.
    if (source == target)
        return true;
    return source.existsAsFile() && source.copyFileTo (target);
}

// Stores the exported name in place of the track's own, so the document agrees with the pad's
// "sampleName" even after a "(2)" was added. For a pack that is not the user's, "user" is forced
// to false; otherwise the track's own value stands.
bool PackDocumentWriter::writeTrackDocument (const samples::SampleTrack& track,
                                             const juce::File& documentFile, const juce::String& name,
                                             bool packIsUser)
{
    auto values = track.toArchiveValues();
    values.set ("name", name);
    if (!packIsUser)
        values.set ("user", false);
    return writeDocument (objectOf (values), documentFile);
}

} // namespace torvane_engine
