/*
 * Turns a parsed pack document into library rows for the pack, its sessions, columns, grids and
 * pads. importDocument() picks the form by whether "pads" is an array. Both forms start in
 * importPackPart(), which finds or creates the pack row, and finish in endImport(), which saves
 * the pack and notes its id in the request. In between, one form updates a single session in place
 * from the document itself, while the other replaces sessions read from the files it lists. A
 * cancellation can return -1 after rows were written, so undoing them is left to the caller's
 * transaction.
 */
#include "packs/PackDocumentReader.h"

#include "packs/ArtworkImport.h"
#include "packs/DocumentJson.h"
#include "packs/TrackImport.h"

#include "engine/import/ImportRequest.h"
#include "engine/import/ImportSession.h"
#include "engine/session/UserProductId.h"
#include "library/Collection.h"
#include "library/Effect.h"
#include "library/LibraryEnvironment.h"
#include "library/SampleGrid.h"
#include "library/SamplePack.h"

namespace torvane_engine
{

namespace
{
    // Null when the collection has no instance. importPackPart() and importColumn() test for it;
    // the two document readers dereference it untested, relying on importPackPart() having just
    // returned a pack id.
    samples::Database* packLibrary()
    {
        auto* library = samples::Collection::getInstance();
        return library != nullptr ? library->getDatabase() : nullptr;
    }

    // A missing property and a JSON null both read as void and count as absent, while 0, false and
    // an empty string count as present.
    bool isPresent (const juce::var& value)
    {
        return !value.isVoid() && !value.isUndefined();
    }

    // A missing name becomes the empty string here, so a row always gets an effect name looked up,
    // never a gap.
    juce::int64 effectIdOf (const juce::var& documentName)
    {
        return samples::Collection::getInstance()->getEffectId (
            PackDocumentReader::effectOfDocumentName (documentName.toString()));
    }

    /** The product id of the document, or empty: missing, null, empty and the integer -1 are none. */
    juce::String documentProductId (const juce::var& value)
    {
        // Only a numeric -1 means "none"; the text "-1" is kept as a product id like any other
        // string.
        if (!isPresent (value) || ((value.isInt() || value.isInt64()) && (juce::int64)value == -1))
            return {};
        return value.toString();
    }

    /** Deletes the session's grid of the type with its pads (tracks no other pad uses leave the library). */
    void removeGrid (samples::Database& database, juce::int64 sessionId, int gridType)
    {
        // Goes over all matching rows, so duplicate grids of the type go too, and a session
        // without one is left as it is.
        for (auto* row :
             database.selectItems ("sampleGrids", {{"sampleSessionId", sessionId}, {"gridType", gridType}}))
        {
            samples::SampleGrid grid (row);
            grid.removeWithContents (true, false);
        }
    }
} // namespace

bool PackDocumentReader::isOne (const juce::var& value)
{
    // Text is read by its leading digits, so " 1 " is true while the word "true" reads as 0 and is
    // false.
    if (value.isString())
        return value.toString().trim().getLargeIntValue() == 1;
    // Truncates rather than rounds: 1.9 becomes 1 and is true, 0.9 becomes 0 and is false.
    if (value.isDouble())
        return (juce::int64) (double)value == 1;
    return isPresent (value) && (juce::int64)value == 1;
}

juce::String PackDocumentReader::effectOfDocumentName (const juce::String& documentName)
{
    // The table's document names in their own case; the first row that matches wins.
    static const char* const documentNames[] = {
        "Delay",           "Flanger",        "Whoosh",          "Filter",  "Reverb",
        "Ping Pong Delay", "Infinite Delay", "Low Phaser",      "Flangus", "Jet-Up",
        "Metalizer",       "Basic Slicer",   "Fast Gate",       "Crush",   "Bliss",
        "Low-Pass",        "Hi-Pass",        "Big Bright Hall", "Freezer", "Reactor"};
    // Passes on the table's own spelling, not the document's: "ping pong delay" is looked up as
    // "Ping Pong Delay". A name missing from this list goes to the lookup unchanged, so there its
    // case is the document's.
    for (const auto* name : documentNames)
        if (documentName.equalsIgnoreCase (name))
            return samples::Effect::fromLegacyName (name);
    return samples::Effect::fromLegacyName (documentName);
}

juce::int64 PackDocumentReader::importDocument (ImportRequest& request, const juce::var& json,
                                                const juce::File& file)
{
    request.setProgress ("Importing " + file.getFileNameWithoutExtension());
    const auto path = file.getFullPathName();
    // Keeps a document that was already imported or rejected in this request from being read twice
    // when the job meets its path again.
    if (request.importedDocuments.contains (path) || request.rejected.contains (path) ||
        request.isCancelled())
        return -1;
    // Anything without a "pads" array is taken as the sessions form, even when it has no
    // "sessions" either; such a document yields a pack without new sessions.
    return json["pads"].isArray() ? importSingleSessionDocument (request, json, file)
                                  : importPackDocument (request, json, file);
}

// Finds the document's pack or inserts it, and returns its id. The collected values reach the
// library through the inserts alone: a pack that is found keeps its descriptions, author, bpm and
// artwork, and its callers change at most its name and reset files through finishPack(). isNew
// tells the caller which of the two happened.
juce::int64 PackDocumentReader::importPackPart (ImportRequest& request, const juce::var& json,
                                                const juce::File& file, bool singleSession, bool& isNew)
{
    isNew = false;
    auto* database = packLibrary();
    if (request.isCancelled() || database == nullptr)
        return -1;
    auto* library = samples::Collection::getInstance();

    const auto name = samples::SamplePack::stripGridSizeSuffix (json["name"].toString());
    juce::NamedValueSet values{{"name", name}};
    TrackImport::copyPresent (values, "shortDescription", json, "short_description");
    TrackImport::copyPresent (values, "longDescription", json, "long_description");
    // An author or key without text leaves its id out of the row, so no entry is requested for an
    // empty name.
    if (json["author"].toString().isNotEmpty())
        values.set ("authorId", library->getAuthorId (json["author"].toString()));
    TrackImport::copyPresent (values, "copyright", json, "copyright");
    TrackImport::copyPresent (values, "aboutUrl", json, "about_this_bank_url");
    TrackImport::copyPresent (values, "authorUrl", json, "author_url");
    TrackImport::copyPresent (values, "videoPreviewUrl", json, "video_preview_url");
    TrackImport::copyPresent (values, "audioPreviewUrl", json, "audio_preview_url");
    TrackImport::copyPresent (values, "version", json, "version");
    if (json["key"].toString().isNotEmpty())
        values.set ("keyId", library->getKeyId (json["key"].toString()));
    TrackImport::copyPresent (values, "bpm", json, "bpm");
    TrackImport::copyPresent (values, "quantize", json, "quantize");
    // Set unconditionally, so a document without "user" gives a pack that is not the user's.
    values.set ("isUser", isOne (json["user"]));
    if (singleSession)
        TrackImport::copyPresent (values, "drumQuantize", json, "drumQuantize");
    values.set ("resetFile", file.getFullPathName());

    // The product id: the request's, else the document's, else one made for the name (looked up by name).
    auto productId = request.productId;
    if (productId.isEmpty())
        productId = documentProductId (json["productId"]);
    // Must be taken before the made id fills productId, because from then on the id is no longer
    // empty. It decides below whether the pack is searched by name or by product id.
    const auto keyedByName = productId.isEmpty();
    if (keyedByName)
        productId = UserProductId::makeUnique (name, "com.halvorn.import.", database);
    values.set ("productId", productId);

    // An image that is missing, empty or fails to import leaves artworkId out; the pack is
    // imported all the same.
    if (json["image"].isString() && json["image"].toString().isNotEmpty())
    {
        const auto artworkId = ArtworkImport::importArtworkData (json["image"].toString());
        if (artworkId.isNotEmpty())
            values.set ("artworkId", artworkId);
    }

    const auto path = file.getFullPathName();
    auto packId = keyedByName ? database->findId ("samplePacks", {{"name", name}})
                              : database->findId ("samplePacks", {{"productId", productId}});
    if (packId >= 0)
    {
        request.importedDocuments.add (path);
    }
    else
    {
        // With a product id from the request or document, the lookup above did not compare names,
        // so this insert can still fail on a name already in use.
        packId = database->insertOrFail ("samplePacks", values);
        if (packId >= 0)
        {
            request.importedDocuments.add (path);
        }
        else
        {
            // Another pack holds the name: this one gets a name of its own, never that pack's rows.
            const auto uniqueName = database->makeUniqueName ("samplePacks", name);
            // The retry uses the same values, product id included, with the name alone changed. If
            // it fails too, packId stays negative, isNew stays false and the caller gets -1.
            values.set ("name", uniqueName);
            packId = database->insertOrFail ("samplePacks", values);
            request.duplicateDocuments.add (path);
        }
        isNew = packId >= 0;
    }

    // Gives -1 on cancellation even when the pack row has just been inserted, so -1 does not prove
    // that nothing was written.
    if (request.isCancelled() || packId < 0)
        return -1;
    return packId;
}

// Gives the pack the document's name and adds the document to its reset files, which are kept as
// paths joined by line breaks. Importing the same path again leaves that list unwritten. Both
// setters get false as their last argument; endImport() calls saveNow() afterwards.
void PackDocumentReader::finishPack (samples::SamplePack& pack, const juce::String& name,
                                     const juce::File& file)
{
    pack.setName (name, false);
    pack.loadSessions (true);
    auto resetFiles = pack.getResetFiles();
    if (resetFiles.addIfNotAlreadyThere (file.getFullPathName()))
        pack.setResetFile (resetFiles.joinIntoString ("\n"), false);
}

// Runs after a document has been read through: it publishes the pack id in the request and saves
// the pack. When the request imports defaults, a file called "Default" in any case, such as
// "default.json", also becomes the session's current pack, provided a session instance already
// exists.
juce::int64 PackDocumentReader::endImport (ImportRequest& request, samples::SamplePack& pack,
                                           const juce::File& file)
{
    request.packId = pack.getId();
    if (request.importDefaults && file.getFileNameWithoutExtension().equalsIgnoreCase ("Default"))
        if (auto* session = ImportSession::getExistingInstance())
            session->setSamplePackId (pack.getId());
    pack.saveNow();
    return pack.getId();
}

// Builds the session columns both forms share. Column and row counts that are missing convert to
// 0, whereas a missing effect position is left out of the row; the lock is written in any case, as
// false when absent.
juce::NamedValueSet PackDocumentReader::sessionValues (const juce::var& json, juce::int64 packId)
{
    juce::NamedValueSet values{{"samplePackId", packId},
                               {"columnCount", (int)json["column_number"]},
                               {"rowCount", (int)json["row_number"]},
                               {"effectId", effectIdOf (json["effect_name"])}};
    TrackImport::copyPresent (values, "effectXParam", json, "effect_x");
    TrackImport::copyPresent (values, "effectYParam", json, "effect_y");
    values.set ("effectLockParam", isOne (json["effect_lock"]));
    // Outside the video edition these keys are ignored even when the document has them.
    if (samples::LibraryEnvironment::isVideoEdition())
    {
        TrackImport::copyPresent (values, "videoEffectName", json, "video_effect_name");
        TrackImport::copyPresent (values, "videoEffectXParam", json, "video_effect_x");
        TrackImport::copyPresent (values, "videoEffectYParam", json, "video_effect_y");
        TrackImport::copyPresent (values, "videoEffectLockParam", json, "video_effect_lock");
    }
    return values;
}

// Reads a document that is itself the one session. A session of the same column and row count is
// updated and keeps its id, but its grids are deleted and built again, so pads are replaced rather
// than merged. The pads go into grid type 0; type 1 is created empty.
juce::int64 PackDocumentReader::importSingleSessionDocument (ImportRequest& request, const juce::var& json,
                                                             const juce::File& file)
{
    bool isNew = false;
    const auto packId = importPackPart (request, json, file, true, isNew);
    if (packId < 0)
        return -1;
    auto& database = *packLibrary();
    samples::SamplePack pack (database.getSamplePackItem (packId));
    pack.loadSessions (true);

    const auto columns = (int)json["column_number"], rows = (int)json["row_number"];
    auto sessionId = pack.findSessionIdWithGrid (columns, rows);
    auto values = sessionValues (json, packId);
    // The flag follows the pack: a session of a pack created by this call is the default, one
    // written into a pack that was found is not.
    values.set ("isDefault", isNew);
    if (sessionId < 0)
        sessionId = database.insertOrFail ("sampleSessions", values);
    else
        database.update ("sampleSessions", values, {{"id", sessionId}});
    if (sessionId < 0)
        return -1;

    // A new pack already holds its name and reset file from the insert, and that name may be the
    // one made unique, which finishPack() would replace with the document's.
    if (!isNew)
        finishPack (pack, samples::SamplePack::stripGridSizeSuffix (json["name"].toString()), file);

    const auto drumming = samples::LibraryEnvironment::isEnabled ("Drumming");
    // The old grids must go before the new ones are inserted, or the session would hold two of a
    // type. With "Drumming" disabled an existing grid of type 1 is left untouched.
    removeGrid (database, sessionId, 0);
    if (drumming)
        removeGrid (database, sessionId, 1);
    const auto gridId =
        database.insertOrFail ("sampleGrids", {{"sampleSessionId", sessionId}, {"gridType", 0}});
    if (drumming)
        database.insertOrFail ("sampleGrids", {{"sampleSessionId", sessionId}, {"gridType", 1}});

    const auto samplesFolder = file.getSiblingFile ("samples");
    juce::Array<int> colours;
    if (const auto* pads = json["pads"].getArray())
        for (const auto& pad : *pads)
        {
            if (request.isCancelled())
                return -1;
            TrackImport::importPad (request, pad, gridId, samplesFolder);
            if (isPresent (pad["line"]) && (int)pad["line"] == 0)
                colours.add (pad.hasProperty ("colorId") ? (int)pad["colorId"] : -1);
        }

    if (const auto* tracks = json["tracks"].getArray())
        for (int i = 0; i < tracks->size(); ++i)
        {
            if (request.isCancelled())
                return -1;
            const auto* object = tracks->getReference (i).getDynamicObject();
            // An entry that is no object is skipped, but i still advances, so the later tracks
            // keep their own colours.
            if (object == nullptr)
                continue;
            // Works on a copy because a var shares its object by reference: setting colorId on the
            // original would change the caller's document.
            juce::DynamicObject::Ptr column (new juce::DynamicObject (*object));
            column->setProperty ("colorId", i < colours.size() ? colours[i] : 0);
            importColumn (request, juce::var (column.get()), sessionId);
        }

    return endImport (request, pack, file);
}

// Reads a document whose sessions live in files of their own inside the pack's folder. Where the
// single-session form updates a matching session, this one removes it and inserts a new row, so
// session ids change on a repeated import. A session that cannot be inserted is skipped and the
// others continue.
juce::int64 PackDocumentReader::importPackDocument (ImportRequest& request, const juce::var& json,
                                                    const juce::File& file)
{
    bool isNew = false;
    const auto packId = importPackPart (request, json, file, false, isNew);
    if (packId < 0)
        return -1;
    auto& database = *packLibrary();
    samples::SamplePack pack (database.getSamplePackItem (packId));
    pack.loadSessions (true);

    const auto folder = file.getParentDirectory();
    const auto samplesFolder = folder.getChildFile ("samples");
    const auto drumming = samples::LibraryEnvironment::isEnabled ("Drumming");
    if (const auto* sessions = json["sessions"].getArray())
        for (int i = 0; i < sessions->size(); ++i)
        {
            if (request.isCancelled())
                return -1;
            const auto sessionFile = TrackImport::childInside (folder, sessions->getReference (i).toString());
            if (sessionFile == juce::File())
                continue; // a session document outside the pack's folder is not read
            const auto document = DocumentJson::readObject (sessionFile);

            const auto columns = (int)document["column_number"], rows = (int)document["row_number"];
            // New session rows are inserted through the database and not through the pack object,
            // so its sessions are loaded before each search for one with the same grid.
            pack.loadSessions (false);
            pack.removeSessionWithGrid (columns, rows, true, false);

            auto values = sessionValues (document, packId);
            values.set ("resetFile", sessionFile.getFullPathName());
            // The last listed session is the default: with three, the one at index 2.
            values.set ("isDefault", i == sessions->size() - 1);
            const auto sessionId = database.insertOrFail ("sampleSessions", values);
            if (sessionId < 0)
                continue;

            if (const auto* columnsArray = document["tracks"].getArray())
                for (const auto& column : *columnsArray)
                    importColumn (request, column, sessionId);

            if (const auto* grids = document["grids"].getArray())
                for (const auto& grid : *grids)
                {
                    // A grid without a type counts as type 0 and is imported; type 1 needs
                    // "Drumming".
                    if (!drumming && isPresent (grid["grid_type"]) && (int)grid["grid_type"] == 1)
                        continue;
                    juce::NamedValueSet gridValues{{"sampleSessionId", sessionId}};
                    gridValues.set ("gridType",
                                    isPresent (grid["grid_type"]) ? grid["grid_type"] : juce::var (0));
                    const auto gridId = database.insertOrFail ("sampleGrids", gridValues);
                    if (gridId < 0)
                        continue;
                    if (const auto* pads = grid["pads"].getArray())
                        for (const auto& pad : *pads)
                            TrackImport::importPad (request, pad, gridId, samplesFolder);
                }
        }

    finishPack (pack, samples::SamplePack::stripGridSizeSuffix (json["name"].toString()), file);
    return endImport (request, pack, file);
}

// Writes one column row and returns its id. The effect id is set even without an "effect_name",
// while other missing values are left out, so an update does not overwrite them.
juce::int64 PackDocumentReader::importColumn (ImportRequest& request, const juce::var& json,
                                              juce::int64 sessionId)
{
    auto* database = packLibrary();
    if (request.isCancelled() || database == nullptr || json.getDynamicObject() == nullptr)
        return -1;

    juce::NamedValueSet values{{"sampleSessionId", sessionId}};
    TrackImport::copyPresent (values, "columnNo", json, "col");
    TrackImport::copyPresent (values, "level", json, "level");
    TrackImport::copyPresent (values, "effectXParam", json, "effect_x");
    TrackImport::copyPresent (values, "effectYParam", json, "effect_y");
    values.set ("effectId", effectIdOf (json["effect_name"]));
    TrackImport::copyPresent (values, "effectLockParam", json, "effect_lock");
    // Maps the document's range of -1 to 1 onto 0 to 1 by (value + 1) / 2: -1 becomes 0, 0 becomes
    // 0.5 and 0.5 becomes 0.75. Nothing is clamped, so a value outside the range stays outside.
    for (const auto& [column, key] : {std::pair<const char*, const char*>{"filter", "filter"},
                                      {"eqBass", "eq_bass"},
                                      {"eqMid", "eq_mid"},
                                      {"eqTreb", "eq_treb"}})
        if (isPresent (json[key]))
            values.set (column, (double)(((float)(double)json[key] + 1.0f) * 0.5f));
    TrackImport::copyPresent (values, "colorId", json, "colorId");

    // With overwrite, the session's row of the same column number is updated and keeps its id;
    // when there is none, or the update fails, the insert below is tried instead.
    if (request.overwrite)
    {
        const auto existing = database->findId ("samplePackColumns",
                                                {{"sampleSessionId", sessionId}, {"columnNo", json["col"]}});
        if (existing >= 0 && database->update ("samplePackColumns", values, {{"id", existing}}))
            return existing;
    }
    return database->insertOrFail ("samplePackColumns", values);
}

} // namespace torvane_engine
