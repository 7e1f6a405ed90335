#include "program/ApplicationExecutableFile.h"

#include "program/ProgramAccessors.h"
#include "settings/ProductFeatures.h"

#include <mutex>

namespace torvane_program
{

juce::File getRunningExecutableFile()
{
    // JUCE's answer joins a relative start path to the current folder, which the program changes at start;
    // the kernel's link names the file itself.
    const juce::File self ("/proc/self/exe");
    if (self.isSymbolicLink())
        if (const auto target = self.getLinkedTarget(); target.existsAsFile())
            return target;
    return juce::File::getSpecialLocation (juce::File::currentExecutableFile);
}

juce::File getApplicationExecutableFile()
{
    if (!getProductFeatures().audioPluginSpec)
        return getRunningExecutableFile();

    // Inside a host the running executable is the host's: the application's own record says where it is.
    const auto folder = getSettingsFolder();
    const auto recorded = folder != juce::File() ? readApplicationLocation (folder) : juce::File();
    if (recorded == juce::File())
    {
        static std::once_flag told;
        std::call_once (told,
                        []
                        {
                            juce::Logger::writeToLog (
                                "The application's location is not known yet: start the application once, "
                                "and the plug-in finds its default sample packs.");
                        });
    }
    return recorded;
}

juce::File getApplicationLocationRecord (const juce::File& settingsFolder)
{
    return settingsFolder.getChildFile ("application location");
}

bool recordApplicationLocation (const juce::File& settingsFolder, const juce::File& executable)
{
    const auto record = getApplicationLocationRecord (settingsFolder);
    if (readApplicationLocation (settingsFolder) == executable)
        return true;
    if (!settingsFolder.createDirectory().wasOk())
        return false;

    juce::TemporaryFile temporary (record);
    return temporary.getFile().replaceWithText (executable.getFullPathName() + "\n") &&
           temporary.overwriteTargetFileWithTemporary();
}

juce::File readApplicationLocation (const juce::File& settingsFolder)
{
    const auto record = getApplicationLocationRecord (settingsFolder);
    // A path, not a document: anything longer is not a record of ours.
    if (!record.existsAsFile() || record.getSize() > 4096)
        return {};
    const auto path = record.loadFileAsString().trim();
    if (!juce::File::isAbsolutePath (path) || !juce::File (path).existsAsFile())
        return {};
    return juce::File (path);
}

} // namespace torvane_program
