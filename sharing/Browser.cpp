/*
 * Sends a web address to a replaceable opener when one is set, else to the program's link opener.
 */
#include "sharing/Browser.h"

#include "program/LinkOpener.h"

#include <mutex>

namespace remote_media
{

namespace
{
    std::mutex openerLock;
    std::function<bool (const juce::URL&)> customOpener;
} // namespace

bool openInBrowser (const juce::URL& address)
{
    std::function<bool (const juce::URL&)> opener;
    {
        // Only the copy is made under the lock, so an opener may itself call setBrowserOpener
        // without deadlock.
        const std::lock_guard<std::mutex> lock (openerLock);
        opener = customOpener;
    }
    return opener != nullptr ? opener (address) : program::openWebLink (address.toString (true));
}

void setBrowserOpener (std::function<bool (const juce::URL&)> opener)
{
    const std::lock_guard<std::mutex> lock (openerLock);
    customOpener = std::move (opener);
}

} // namespace remote_media
