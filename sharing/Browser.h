#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace remote_media
{

/** Opens a web address in the user's browser: only "http" and "https" addresses. Tests put an opener of
    their own in its place (null restores the program's). Any thread. */
bool openInBrowser (const juce::URL& address);

/** Replaces the opener of openInBrowser. Before any opening. */
void setBrowserOpener (std::function<bool (const juce::URL&)> opener);

} // namespace remote_media
