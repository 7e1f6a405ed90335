/*
 * Sets the product's values over the engine's program and answers its hooks. The standalone flag
 * given to the constructor decides the name, the window options and whether start-up registers the
 * URL scheme. Start-up runs the base class first and goes on only when that returns 0. The hooks
 * for the skin, the controller documents and the sharing values keep nothing here: each call
 * fetches its answer from the compiled-in tables or the settings folder.
 */
#include "application/SelkirtProgram.h"

#include "application/AboutWindow.h"
#include "application/BuiltInSkin.h"
#include "application/PreferencesWindow.h"
#include "application/ServiceConfiguration.h"

#include "mapping/controllers/BuiltinDocuments.h"
#include "sharing/SchemeHandlerEntry.h"
#include "application/SkinResources.h"
#include "settings/SettingsFile.h"
#include "skin/layout/LayoutManager.h"

#include <iostream>

SelkirtProgram::SelkirtProgram (const ProgramVersion& programVersion, const juce::String& appId,
                                const juce::String& tracking, bool isStandaloneProgram)
    : TorvaneProgramer (isStandaloneProgram ? "Selkirt Pro" : "Selkirt", appId, tracking, programVersion,
                        juce::URL ("https://www.halvorn.com"), juce::URL ("https://www.halvorn.com"),
                        "Halvorn", isStandaloneProgram)
{
    // Inside a host the host's window holds the program: no window sizes of its own.
    if (!isStandaloneProgram)
        return;

    // These are references into the options held by the base, so the values must be set here,
    // before the window is built from them.
    auto& window = getWindowOptions();
    window.resizable = true;
    window.titleTextCentred = true;
    window.size = {800, 500};
    window.maximumSize = {800, 500}; // widened to the displays before the window is made
}

juce::String SelkirtProgram::getUpdateApplicationId()
{
    return "SELKIRT";
}

juce::File SelkirtProgram::getUserDataFolder()
{
    // The application and the plug-in share the user's folders.
    const auto videos = juce::File::getSpecialLocation (juce::File::userMoviesDirectory);
    // An empty File has to stay empty: a child taken from it would be a real-looking path, and a
    // caller testing for "no folder" would miss it.
    return videos == juce::File() ? juce::File() : videos.getChildFile (getCompanyName());
}

int SelkirtProgram::initialise()
{
    // A result other than 0 ends the start here, so a start that did not succeed leaves no scheme
    // entry behind.
    if (const int result = TorvaneProgramer::initialise(); result != 0)
        return result;

    // Inside a host the running executable is the host's: the desktop must not start it for the scheme.
    if (!isStandalone())
        return 0;

    const auto installed = remote_media::SchemeHandlerEntry::install (
        remote_media::SchemeHandlerEntry::kDefaultScheme,
        juce::File::getSpecialLocation (juce::File::currentExecutableFile), getName());
    // A failed registration is only reported. The start still returns 0, because the program can
    // run without the desktop knowing its scheme.
    if (installed.failed())
        std::cerr << installed.getErrorMessage() << std::endl;
    return 0;
}

void SelkirtProgram::mainWindowShown()
{
    TorvaneProgramer::mainWindowShown();
}

juce::KeyListener* SelkirtProgram::getMainWindowKeyListener()
{
    auto* layout = maquillage::LayoutManager::getInstance();
    return layout != nullptr ? layout->getGuiActionManager() : nullptr;
}

void SelkirtProgram::userIdentified (const juce::String&, const juce::String&) {}

juce::String SelkirtProgram::getBuiltInSkinPath()
{
    return torvane_program::getBuiltInSkinPath();
}

std::unique_ptr<torvane_program::SkinBinaryData> SelkirtProgram::createBuiltInSkinSource()
{
    return torvane_program::createBuiltInSkinSource();
}

void SelkirtProgram::getBuiltInControllerDocuments (std::vector<BuiltInControllerDocument>& documents)
{
    // The list order is the order of the documents handed over. A name with no built-in document
    // is skipped, so the vector may grow by fewer entries than there are names; what it already
    // held stays.
    for (const auto* fileName : {"APC 40.mappings", "APC 40 mkII.mappings", "APC Mini.mappings",
                                 "Base II (Velocity).mappings", "Launchpad MK2.mappings"})
        if (const auto* document = control::findBuiltinDocument (fileName))
            documents.push_back ({document->data, document->size, false});
}

juce::File SelkirtProgram::getServiceDeploymentFile()
{
    // The name is resolved against the settings folder on each call, and the file need not exist.
    return getSettingsFolder().getChildFile ("sharing-services.conf");
}

juce::StringPairArray SelkirtProgram::getServiceConfiguration()
{
    return torvane_program::ServiceConfiguration::read (getServiceDeploymentFile());
}

juce::Component* SelkirtProgram::createAboutWindow()
{
    // A window is placed on a display: without one (a host run headless) there is no about window.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
        return nullptr;

    // The logo stays null when the resource is not found, its text is not well-formed XML or the
    // SVG gives no drawing. The window is made in each of these cases.
    std::unique_ptr<juce::Drawable> logo;
    int size = 0;
    if (const char* data = torvane_program::getSkinResource ("images\\logo_selkirt.svg", size))
        if (const auto svg = juce::parseXML (juce::String::fromUTF8 (data, size)))
            logo = juce::Drawable::createFromSVG (*svg);
    // Nothing here keeps the window: the raw pointer goes to the caller. The logo's ownership
    // moves into the window.
    return new torvane_program::AboutWindow (std::move (logo), getSettingsFile());
}

