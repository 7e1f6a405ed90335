/*
 * Ties a request's lifetime to the Collection's import state and gathers what the user must be
 * told. Construction switches the state on, setProgress updates its text and destruction switches
 * it off; these calls look the Session up afresh and do nothing without its Collection. Refused
 * lengths pile up through admitLength until reportIgnoredFiles shows them together, while a
 * library failure is reported on its first occurrence.
 */
#include "engine/import/ImportRequest.h"

#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdio>
#include <utility>

namespace torvane_engine
{

namespace
{
    /** The Session's Collection, or null without a Session or once the Session is going. */
    CollectionInterface* sessionCollection()
    {
        if (auto* session = ImportSession::getExistingInstance())
            return session->getCollection();

        return nullptr;
    }
} // namespace

ImportRequest::ImportRequest()
{
    if (auto* collection = sessionCollection())
        collection->setImportState (true, {});

    // Read once here and copied with the request, so releasing the key before the job reaches a
    // file does not bring the limit back in admitLength.
    modifierHeld = juce::ModifierKeys::currentModifiers.isAnyModifierKeyDown();
}

ImportRequest::~ImportRequest()
{
    auto* session = ImportSession::getExistingInstance();
    auto* collection = session != nullptr ? session->getCollection() : nullptr;

    if (collection == nullptr)
        return;

    collection->setImportState (false, {});

    // A copy destroyed before a pack was read still has packId -1 and leaves the current pack
    // alone.
    if (loadAfterImport && packId != -1)
        session->setSamplePackId (packId);
}

bool ImportRequest::isCancelled() const
{
    return job != nullptr && job->shouldExit();
}

void ImportRequest::setProgress (const juce::String& text) const
{
    if (auto* collection = sessionCollection())
        collection->setImportState (true, text);
}

double ImportRequest::getMaximumSampleLength()
{
    if (auto* collection = sessionCollection())
        return collection->getMaximumSampleLength();

    return CollectionInterface::editionMaximumSampleLength();
}

bool ImportRequest::admitLength (const juce::String& path, double durationSeconds)
{
    const auto maximum = getMaximumSampleLength();

    // The limit is in milliseconds and the duration in seconds: 100000 becomes 100, so 100.0 s
    // passes and 100.1 s is refused. The test for a limit of zero or less is needed because -1
    // means no limit and would otherwise refuse every positive duration.
    if (maximum <= 0.0 || modifierHeld || durationSeconds <= maximum / 1000.0)
        return true;

    lengthIgnored.add (path);
    return false;
}

juce::String ImportRequest::makeIgnoredFilesMessage (const juce::StringArray& fileNames, double maximumMs)
{
    // Six significant digits without trailing zeros: 100 for 100000 ms, 2.5 for 2500.
    char seconds[32];
    std::snprintf (seconds, sizeof (seconds), "%g", maximumMs / 1000.0);

    auto message = fileNames.size() == 1
                       ? TRANS ("This file has been ignored due to sample length restrisctions")
                       : TRANS ("These files were ignored due to sample length restrisctions");
    message << "(" << seconds << "s):\n";

    for (const auto& name : fileNames)
        message << name << "\n";

    return message;
}

void ImportRequest::failLibraryWrite (const juce::String& path)
{
    // The exchange stands first so that the flag is set even when reporting is off;
    // hasLibraryFailed relies on it. Later failures find it true and add no second alert.
    if (std::exchange (libraryFailed, true) || !reportLibraryFailure)
        return;
    postImportError (TRANS ("The library could not keep the import of this file; the disk may be full:") +
                     "\n" + juce::File (path).getFileName());
}

void ImportRequest::reportIgnoredFiles() const
{
    if (lengthIgnored.isEmpty())
        return;

    juce::StringArray names;
    for (const auto& path : lengthIgnored)
        names.add (juce::File (path).getFileName());

    postImportError (makeIgnoredFilesMessage (names, getMaximumSampleLength()));
}

void ImportRequest::postImportError (const juce::String& message)
{
    // Posted, never shown from here: JUCE's asynchronous box called on a job thread waits for the message
    // thread, which at shut-down waits for the jobs.
    juce::MessageManager::callAsync (
        [message]
        {
            juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                    TRANS ("Import error:"), message);
        });
}

} // namespace torvane_engine
