#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace settings
{
class SettingsFile;
} // namespace settings

namespace torvane_program
{

/** What the program editor does to bring content and plug-ins onto the machine: files the desktop opens
    with the application, the import dialog, the default sample packs that ship in "Resources/Sample
    Packs" (installed at the first start, or on demand), copying the plug-in bundles of "Resources" into
    "~/.lv2" and "~/.vst3", and locating the installed VST3 bundle.

    The questions and boxes go through `Dialogs`, JUCE's boxes unless a test gives its own. Imports go to
    the Session's Collection and run on its job pool. Message thread only. */
class ContentInstaller
{
public:
    /** The application commands this object performs. */
    static constexpr juce::CommandID commandInstallPlugins = 0x20006, commandLocateVstPlugin = 0x20007,
                                     commandInstallDefaultPacks = 0x20008, commandImport = 0x20009;

    /** The boxes and the file chooser. Each returns at once and runs no modal loop of its own, since a
        plug-in's host may delete the installer while one is up; the answer comes later on the message
        thread. */
    struct Dialogs
    {
        /** An OK/Cancel question with the information icon; answered true for OK. */
        std::function<void (const juce::String& title, const juce::String& message,
                            std::function<void (bool ok)> answered)>
            askOkCancel;
        /** A Yes/No question with the question icon; answered true for Yes. */
        std::function<void (const juce::String& title, const juce::String& message,
                            std::function<void (bool yes)> answered)>
            askYesNo;
        /** A message box. */
        std::function<void (juce::MessageBoxIconType icon, const juce::String& title,
                            const juce::String& message)>
            showMessage;
        /** The import dialog: chosen gets the files in the chooser's order, none when cancelled. */
        std::function<void (std::function<void (juce::Array<juce::File> files)> chosen)> chooseImportFiles;

        /** JUCE's alert windows and file chooser, owned by the dialogs: when the last copy of them goes
            (with the installer), the box or chooser that is up goes with it, unanswered. A second box of
            the same kind takes down the first, unanswered. */
        static Dialogs standard();
    };

    /** Where the installer looks, and what it is called. */
    struct Places
    {
        /** The installed plug-in's name (the bundles' base name in the user's folders). */
        juce::String pluginBundleName;
        /** The bundles' base name in "Resources". */
        juce::String pluginResourceName;
        /** The user's real home folder; empty: the user database's home of the current user. */
        juce::File home;
        /** The folder holding the bundles; empty: "Resources" two levels above the standalone executable. */
        juce::File resources;
        /** True in the plug-in build. */
        bool plugIn = false;
        /** The settings kept and saved; null: the program's settings file. */
        settings::SettingsFile* settings = nullptr;
    };

    ContentInstaller (Places places, Dialogs dialogs = Dialogs::standard());
    ~ContentInstaller();

    ContentInstaller (const ContentInstaller&) = delete;
    ContentInstaller& operator= (const ContentInstaller&) = delete;

    /** Performs one of the four commands; false for any other id. Message thread. */
    bool perform (juce::CommandID commandId);

    /** The command's description for the command table (the four commands above); false for another id. */
    static bool fillCommandInfo (juce::ApplicationCommandInfo& info);

    /** Offers the path to the sharing services, then imports a ".tvnl", ".tvnv" or ".zip" file after asking,
        loading the imported pack; a file opened while another is asked about is asked about after it.
        Message thread. */
    void openFile (const juce::String& path);

    /** Opens the import chooser; the files the user picks are imported with one request. Message thread. */
    void showImportDialog();

    /** Imports the default sample packs; with ask, only after a question that returns at once. Nothing
        without the packs folder. Message thread. */
    void installDefaultSamplePacks (bool ask);

    /** Records where the application is, then installs or offers the default packs by the installed
        version; packs installed unasked are loaded into the session. Nothing in the plug-in build.
        Message thread, once the editor has its parent. */
    void runFirstStartTasks();

    /** Copies the LV2 and VST3 bundles of "Resources" into the user's folders and says how it went. */
    void installPlugins();

    /** Reveals the installed VST3 bundle's folder, or says what is missing. */
    void locateVstPlugin();

    /** The installed VST3 bundle and the LV2 bundle. */
    juce::File getVst3Bundle() const;
    juce::File getLv2Bundle() const;

    /** The standalone application's executable: the running one, or in the plug-in build the one the
        application recorded in the folder of the settings (the program's own when null), none when
        unrecorded or gone. Any thread. */
    static juce::File getStandaloneExecutable (bool plugIn, settings::SettingsFile* settings = nullptr);

    /** The folder that holds the settings file, which the application and the plug-in share. Any thread. */
    static juce::File settingsFolderOf (settings::SettingsFile* settings);

    /** The folder of the default sample packs; none while the executable is unknown. Any thread. */
    static juce::File getDefaultSamplePacksFolder();

    /** Copies the folder tree to the destination through a temporary sibling that replaces it by renaming;
        a failed copy leaves the destination as it was and no temporary. True when the copy is in place.
        With a library name, the copy's one library of each "Contents/<architecture>" folder is renamed
        to it before the swap: a VST3 host loads "<bundle name>.so" there. */
    static bool replaceFolder (const juce::File& source, const juce::File& destination,
                               const juce::String& libraryName = {});

private:
    void askNextImport();
    void importDefaultSamplePacks (bool loadAfterImport);
    /** Records the packs as installed once stored, else says they are not. Message thread. */
    void defaultPacksImported (bool stored);
    int getInstalledPackVersion() const;
    void setInstalledPackVersion();
    juce::File getHome() const;
    juce::File getResources() const;

    Places places;
    Dialogs dialogs;
    juce::Array<juce::File> filesToAsk; // the opened files being asked about, the first one asked now

    JUCE_DECLARE_WEAK_REFERENCEABLE (ContentInstaller)
};

} // namespace torvane_program
