/*
 * Works through a "|"-separated list of paths on a pool thread, handing files and folders to the
 * Collection, then runs the request's callback and loads the result into an existing session. The
 * single request copy carries progress, cancellation and results through every step.
 */
#include "packs/ImportPathJob.h"

#include "packs/Collection.h"

#include "engine/import/ImportSession.h"

namespace torvane_engine
{

ImportPathJob::ImportPathJob (Collection& owner, const juce::String& text, const ImportRequest& original)
    : juce::ThreadPoolJob ("ImportPathJob:" + text), collection (owner), paths (text), request (original)
{
    // Set after the copy, so the request names this job whatever the original carried.
    request.job = this;
}

juce::ThreadPoolJob::JobStatus ImportPathJob::runJob()
{
    for (const auto& path : Collection::splitPaths (paths))
    {
        if (request.isCancelled())
            return jobHasFinished;

        // "/packs/Kick.01.wav" shows as "Kick.01"; a folder name without a dot stays whole.
        const auto name =
            path.fromLastOccurrenceOf ("/", false, false).upToLastOccurrenceOf (".", false, false);
        request.setProgress (TRANS ("Importing ") + name);

        // A relative path would be read against the working folder: it counts as missing, which ends the job.
        if (!juce::File::isAbsolutePath (path) || !juce::File (path).exists())
            return jobHasFinished;

        const juce::File file (path);
        if (file.existsAsFile())
            collection.importSingleFile (file, request);
        else
            collection.importDirectory (file, request);
    }

    // The loop checks before each path only; this catches a cancel during the last one.
    if (request.isCancelled())
        return jobHasFinished;

    request.reportIgnoredFiles();
    if (request.whenImported)
        request.whenImported (request);

    auto* session = ImportSession::getExistingInstance();
    if (session == nullptr || session->getCollection() == nullptr)
        return jobHasFinished;

    // A produced pack wins over a target cell. Cell 0x20005 splits into 2 and 5, and a low half of
    // 0xFFFF reads as -1.
    if (request.loadAfterImport && request.packId != -1)
        session->setSamplePackId (request.packId);
    else if (request.targetCell != -1)
        session->loadImportedFiles (request, request.targetGrid, request.targetCell >> 16,
                                    static_cast<juce::int16> (request.targetCell & 0xFFFF), this);

    return jobHasFinished;
}

} // namespace torvane_engine
