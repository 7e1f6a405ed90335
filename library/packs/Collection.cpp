#include "library/packs/Collection.h"

#include "library/packs/AnalyseTrackJob.h"
#include "library/packs/DocumentJson.h"
#include "library/packs/ExporPackIdJob.h"
#include "library/packs/ExporProductIdJob.h"
#include "library/packs/ImportFilters.h"
#include "library/packs/ImportPathJob.h"
#include "library/packs/LibraryTransaction.h"

#include <climits>
#include <cstdlib>
#include <unordered_set>

namespace torvane_engine
{

namespace
{
    /** The sample source number of files that come with a document or an archive. */
    constexpr int kDocumentSampleSource = 4;

    /** The folders the outermost walk of this thread has entered, by resolved path; null outside a walk. */
    thread_local std::unordered_set<juce::String>* walkedFolders = nullptr;

    /** The folder's path with every link resolved, or its full path when that fails. */
    juce::String resolvedFolderPath (const juce::File& folder)
    {
        char resolved[PATH_MAX];
        if (::realpath (folder.getFullPathName().toRawUTF8(), resolved) != nullptr)
            return juce::String::fromUTF8 (resolved);

        return folder.getFullPathName();
    }

    bool isArchiveExtension (const juce::String& extension)
    {
        return extension == ".zip" || extension == ".tvnl" || extension == ".tvnv";
    }
} // namespace

Collection::Collection (ImportReaders importReaders)
    : readers (std::move (importReaders)),
      pool (std::make_unique<juce::ThreadPool> (kPoolThreads, 0, juce::Thread::Priority::low))
{
}

Collection::~Collection()
{
    // Queued jobs go at once; running ones get the grace time to end on their own, then are asked to stop
    // (their requests' cancellation polls end them) and waited for. JUCE's own pool teardown would kill a
    // thread that outlives its stop, perhaps inside a library transaction.
    if (!pool->removeAllJobs (false, shutdownGraceMs))
        pool->removeAllJobs (true, -1);

    pool.reset();
}

juce::StringArray Collection::splitPaths (const juce::String& text)
{
    juce::StringArray tokens;
    tokens.addTokens (text, "|", "\"");

    for (auto& token : tokens)
        token = token.unquoted();

    return tokens;
}

bool Collection::importPath (const juce::String& paths, const ImportRequest& request)
{
    addJob (new ImportPathJob (*this, paths, request));
    return true;
}

bool Collection::importSingleFile (const juce::File& file, ImportRequest& request)
{
    const auto path = file.getFullPathName();
    if (request.excluded.contains (path))
        return false;

    const auto extension = file.getFileExtension();

    if (extension == ".json")
    {
        // A document read before (the folder walk passes its "*.json" files twice) is not read again.
        if (request.importedDocuments.contains (path) || request.imported.contains (path))
            return false;

        const auto document = DocumentJson::readObject (file);
        if (!document.isObject())
        {
            request.rejected.add (path);
            return false;
        }

        // A session document (with "grids") is read through its pack document.
        if (!document.hasProperty ("grids"))
        {
            const LibraryTransaction transaction;
            if (document.hasProperty ("attack"))
            {
                if (readers.importTrackDocument)
                    readers.importTrackDocument (request, document, file, kDocumentSampleSource);
            }
            else if (readers.importDocument)
            {
                readers.importDocument (request, document, file);
            }
        }

        return true;
    }

    if (file.existsAsFile() && isArchiveExtension (extension))
        return readers.unarchive && readers.unarchive (*this, request, file, kDocumentSampleSource);

    if (request.imported.contains (path))
        return false;

    if (!file.existsAsFile() || !ImportFilters::media().isFileSuitable (file))
    {
        request.rejected.add (path);
        return false;
    }

    const LibraryTransaction transaction;
    if (readers.importMediaFile && readers.importMediaFile (request, file) != -1)
        request.imported.add (path);

    return true;
}

bool Collection::importDirectory (const juce::File& folder, ImportRequest& request)
{
    if (request.excluded.contains (folder.getFullPathName()))
        return false;

    if (walkedFolders != nullptr)
        return walkDirectory (folder, request);

    std::unordered_set<juce::String> walked;
    walkedFolders = &walked;
    const auto result = walkDirectory (folder, request);
    walkedFolders = nullptr;
    return result;
}

bool Collection::walkDirectory (const juce::File& folder, ImportRequest& request)
{
    // A link back to an ancestor would otherwise be walked for ever.
    if (!walkedFolders->insert (resolvedFolderPath (folder)).second)
        return false;

    for (const auto& document : folder.findChildFiles (juce::File::findFiles, false, "*.json"))
        importSingleFile (document, request);

    if (request.importDefaults)
        for (const auto* name : {"default.tvnl", "default.tvnv", "default.json"})
            if (const auto child = folder.getChildFile (name); child.existsAsFile())
                importSingleFile (child, request);

    for (const auto& entry : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        importSingleFile (entry, request);

    for (const auto& subFolder : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        importDirectory (subFolder, request);

    return true;
}

bool Collection::analyseTrack (juce::int64 trackId)
{
    addJob (new AnalyseTrackJob (*this, trackId));
    return true;
}

bool Collection::exportByProductId (const juce::File& archive, const juce::String& productId,
                                    const ImportRequest& request)
{
    addJob (new ExporProductIdJob (*this, archive, productId, request));
    return true;
}

bool Collection::exportByPackId (const juce::File& archive, juce::int64 packId, const ImportRequest& request)
{
    addJob (new ExporPackIdJob (*this, archive, packId, request));
    return true;
}

void Collection::addJob (juce::ThreadPoolJob* job)
{
    pool->addJob (job, true);
}

bool Collection::hasRunningJobs() const
{
    return pool->getNumJobs() > 0;
}

void Collection::setImportState (bool running, const juce::String& text)
{
    importRunning = running;

    const std::lock_guard<std::mutex> lock (stateLock);
    if (importStateText.isNotEmpty() && importStateText == text)
        return;

    importStateText = text;
}

juce::String Collection::getImportState() const
{
    const std::lock_guard<std::mutex> lock (stateLock);
    return importStateText;
}

double Collection::getMaximumSampleLength() const
{
    return editionMaximumSampleLength();
}

void Collection::showPackDetails (const juce::String& packIdText)
{
    juce::Logger::writeToLog ("Collection: no pack details window for pack " + packIdText);
}

} // namespace torvane_engine
