#include "settings/SystemRoot.h"

#include <atomic>
#include <mutex>

namespace machine
{
namespace
{
    std::mutex rootMutex;
    std::atomic<FileSystemStatistics> statisticsQuery{nullptr};

    juce::File& root()
    {
        static juce::File folder ("/");
        return folder;
    }
} // namespace

juce::File getSystemRoot()
{
    const std::scoped_lock sl (rootMutex);
    return root();
}

void setSystemRoot (const juce::File& newRoot)
{
    const std::scoped_lock sl (rootMutex);
    root() = newRoot;
}

juce::File systemFile (const juce::String& absolutePath)
{
    const auto base = getSystemRoot();

    if (base == juce::File ("/"))
        return juce::File (absolutePath);

    return base.getChildFile (absolutePath.trimCharactersAtStart ("/"));
}

void setFileSystemStatistics (FileSystemStatistics query)
{
    statisticsQuery = query;
}

bool readFileSystemStatistics (const juce::String& absolutePath, struct statvfs& statistics)
{
    const auto path = systemFile (absolutePath).getFullPathName();

    if (auto* query = statisticsQuery.load())
        return query (path.toRawUTF8(), statistics);

    return ::statvfs (path.toRawUTF8(), &statistics) == 0;
}

} // namespace machine
