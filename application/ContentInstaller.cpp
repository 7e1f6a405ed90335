/*
 * Brings packs and plug-in bundles onto the machine on the editor's behalf. The imports share one
 * path: a quoted path and an ImportRequest go to the session's collection, then the request is
 * told to report ignored files and that no more paths follow. Questions return at once, so their
 * answers reach the installer through weak references and look the collection up again when they
 * arrive. The pack version kept in the settings decides what a start does, and it moves on only
 * after a stored import or a refusal. Plug-in bundles are copied beside their destination first
 * and then swapped in by renaming.
 */
#include "application/ContentInstaller.h"

#include "engine/import/CollectionInterface.h"
#include "engine/import/ImportRequest.h"
#include "engine/import/ImportSession.h"
#include "engine/settings/TorvaneSettingsProvider.h"
#include "foundation/sys/DesktopOpener.h"
#include "foundation/vice/FileChoosers.h"
#include "packs/Collection.h"
#include "program/ApplicationExecutableFile.h"
#include "program/OwnedAlerts.h"
#include "program/ProgramAccessors.h"
#include "settings/SettingsFile.h"
#include "sharing/ServiceManager.h"

#include <pwd.h>
#include <unistd.h>

namespace torvane_program
{

namespace
{
    using Settings = torvane_engine::TorvaneSettingsProvider;

    /** The generation of default packs this build ships; the only version ever recorded. */
    constexpr int kDefaultPacksVersion = 2;

    // Asks for an existing session only, so looking for the collection never creates one. Callers
    // look it up when they are about to import and do nothing on null, since the session may have
    // gone while a question was up.
    torvane_engine::CollectionInterface* sessionCollection()
    {
        auto* session = torvane_engine::ImportSession::getExistingInstance();
        return session != nullptr ? session->getCollection() : nullptr;
    }

    /** One path as an import text: quoted, so that a "|" in it separates nothing. */
    juce::String importText (const juce::File& file)
    {
        return file.getFullPathName().quoted();
    }

    // Turns the two copy results into one text. The case where both succeeded is tested first, so
    // each later test on a single flag also means that the other copy failed: lv2 true and vst3
    // false gives the "VST3 plugin failed" text with the LV2 folder.
    juce::String describeInstall (bool lv2, bool vst3, const juce::File& lv2Folder,
                                  const juce::File& vst3Folder, const juce::File& home)
    {
        const auto application = getApplicationName();
        if (lv2 && vst3)
            return "Installation succeeded!\n" + application + " LV2/VST3 plugins are located at '" +
                   lv2Folder.getFullPathName() + "' and '" + vst3Folder.getFullPathName() + "'";
        if (lv2)
            return "Installation of VST3 plugin failed." + application + " LV2 plugin is located at '" +
                   lv2Folder.getFullPathName() + "'";
        if (vst3)
            return "Installation of LV2 plugin failed." + application + " VST3 plugin is located at '" +
                   vst3Folder.getFullPathName() + "'";
        return "Installation of both LV2 and VST3 in '" + home.getFullPathName() + "' failed.";
    }
} // namespace

ContentInstaller::Dialogs ContentInstaller::Dialogs::standard()
{
    // One box of each kind and the chooser, shared by the copies of these dialogs and gone with the last.
    struct Owned
    {
        program::OwnedAlerts okCancel, yesNo, message;
        std::unique_ptr<juce::FileChooser> chooser;
    };
    // Each function below captures this pointer by value, so copying a Dialogs shares the boxes
    // instead of making new ones, and the boxes live as long as any of the functions does.
    const auto owned = std::make_shared<Owned>();
    // Captures nothing, so the functions below can keep their own copy of it. Any result other
    // than 0 is passed on as true, and 0 as false.
    const auto ask = [] (program::OwnedAlerts& alerts, juce::MessageBoxIconType icon,
                         const juce::String& title, const juce::String& message,
                         const juce::StringArray& buttons, std::function<void (bool)> answered)
    {
        alerts.show (icon, title, message, buttons,
                     [answered = std::move (answered)] (int result) { answered (result != 0); });
    };

    Dialogs d;
    d.askOkCancel = [owned, ask] (const juce::String& title, const juce::String& message,
                                  std::function<void (bool)> answered)
    {
        ask (owned->okCancel, juce::MessageBoxIconType::InfoIcon, title, message,
             {TRANS ("OK"), TRANS ("Cancel")}, std::move (answered));
    };
    d.askYesNo = [owned, ask] (const juce::String& title, const juce::String& message,
                               std::function<void (bool)> answered)
    {
        ask (owned->yesNo, juce::MessageBoxIconType::QuestionIcon, title, message,
             {TRANS ("Yes"), TRANS ("No")}, std::move (answered));
    };
    d.showMessage = [owned] (juce::MessageBoxIconType icon, const juce::String& title,
                             const juce::String& message) { owned->message.show (icon, title, message); };
    // The launch returns at once, so the chooser has to outlive this call and is kept in the
    // shared struct. A second call replaces it and thereby deletes the first one. A cancelled
    // chooser has no results, so chosen then gets an empty array.
    d.chooseImportFiles = [owned] (std::function<void (juce::Array<juce::File>)> chosen)
    {
        // Without a folder of its own the chooser would open in the working folder, which the program has
        // moved to its binaries: it opens in the user's home.
        owned->chooser =
            vice::makeFileChooser (TRANS ("Import Pack/Sample"),
                                   juce::File::getSpecialLocation (juce::File::userHomeDirectory), "*.*");
        // Deleting the chooser takes it down without calling back.
        owned->chooser->launchAsync (juce::FileBrowserComponent::openMode |
                                         juce::FileBrowserComponent::canSelectFiles |
                                         juce::FileBrowserComponent::canSelectMultipleItems,
                                     [chosen = std::move (chosen)] (const juce::FileChooser& chooser)
                                     { chosen (chooser.getResults()); });
    };
    return d;
}

ContentInstaller::ContentInstaller (Places placesToUse, Dialogs dialogsToUse)
    : places (std::move (placesToUse)), dialogs (std::move (dialogsToUse))
{
}

// Members are destroyed in reverse order of declaration, so the weak reference master goes before
// the dialogs. An answer that came while the boxes are being taken down would already find a null
// installer.
ContentInstaller::~ContentInstaller() = default;

// The result says whether the id belongs to this object, not whether the action succeeded:
// locating a missing plug-in still returns true. A new command needs a case here and one in
// fillCommandInfo.
bool ContentInstaller::perform (juce::CommandID commandId)
{
    switch (commandId)
    {
    case commandInstallPlugins:
        installPlugins();
        return true;
    case commandLocateVstPlugin:
        locateVstPlugin();
        return true;
    // On demand the question always comes first, because the import overwrites packs that are
    // already there.
    case commandInstallDefaultPacks:
        installDefaultSamplePacks (true);
        return true;
    case commandImport:
        showImportDialog();
        return true;
    default:
        return false;
    }
}

// Reads info.commandID, which the caller must have set, and fills in the rest. For a foreign id
// the info is left untouched, so the caller can offer it to another object.
bool ContentInstaller::fillCommandInfo (juce::ApplicationCommandInfo& info)
{
    const auto set = [&info] (const char* shortName, const char* description, const char* category)
    {
        info.setInfo (shortName, description, category, 64);
        return true;
    };
    switch (info.commandID)
    {
    case commandInstallPlugins:
        return set ("Install as plugins (AU and VST) plugin", "Install as plugins (LV2 and VST3)", "General");
    case commandLocateVstPlugin:
        return set ("Locate VST plugin", "Locate VST plugin", "General");
    case commandInstallDefaultPacks:
        return set ("Install default sample packs", "Install default sample packs", "General");
    case commandImport:
        return set ("Import Pack/Sample", "Import Pack/Sample", "File");
    default:
        return false;
    }
}

void ContentInstaller::openFile (const juce::String& path)
{
    // The sharing services claim their login call-backs; whatever they say, a pack file is still a file.
    if (auto* services = remote_media::ServiceManager::getInstance())
        services->handleAuthCallback (juce::URL (path));

    if (!juce::File::isAbsolutePath (path))
        return;
    const juce::File file (path);
    const auto extension = file.getFileExtension();
    // A folder is refused even when its name ends in one of the extensions, because existsAsFile()
    // is false for it.
    if (!file.existsAsFile() || (extension != ".tvnl" && extension != ".tvnv" && extension != ".zip"))
        return;

    // Files opened while one is asked about are asked about in turn, in the order they came.
    filesToAsk.add (file);
    // A size of 1 means that no question was up before this file. Opening A makes the size 1 and
    // asks about A; opening B then makes it 2 and B waits until the answer to A calls
    // askNextImport().
    if (filesToAsk.size() == 1)
        askNextImport();
}

void ContentInstaller::askNextImport()
{
    if (filesToAsk.isEmpty())
        return;
    // The file is copied but stays first in the list while it is asked about: its presence is what
    // tells openFile() that a question is already up.
    const auto file = filesToAsk.getFirst();
    dialogs.askOkCancel (TRANS ("Import..."), TRANS ("Import ") + file.getFileName() + " ?",
                         [self = juce::WeakReference<ContentInstaller> (this), file] (bool ok)
                         {
                             if (self == nullptr)
                                 return;
                             // Looked up only now, not when the question was put, because the
                             // session may have ended in between.
                             auto* collection = sessionCollection();
                             if (ok && collection != nullptr)
                             {
                                 torvane_engine::ImportRequest request;
                                 request.loadAfterImport = true;
                                 collection->importPath (importText (file), request);
                                 request.reportIgnoredFiles();
                                 request.onFinished();
                             }
                             // The file leaves the list whatever the answer was, and also when
                             // there is no session. If it stayed, askNextImport() would put the
                             // same question again.
                             self->filesToAsk.remove (0);
                             self->askNextImport();
                         });
}

// Only the call-back does any work, and it may run long after this method has returned. The
// installer, the choice and the session are therefore tested there.
void ContentInstaller::showImportDialog()
{
    dialogs.chooseImportFiles (
        [self = juce::WeakReference<ContentInstaller> (this)] (const juce::Array<juce::File>& files)
        {
            auto* collection = sessionCollection();
            if (self == nullptr || files.isEmpty() || collection == nullptr)
                return;

            // One request serves all the chosen files, so ignored files are reported together and
            // onFinished() comes once, after the last path has been handed over.
            torvane_engine::ImportRequest request;
            for (const auto& file : files)
                collection->importPath (importText (file), request);
            request.reportIgnoredFiles();
            request.onFinished();
        });
}

// Works in two passes. With ask it only puts the question and returns; a Yes calls the method
// again with ask false, which goes straight to the import.
void ContentInstaller::installDefaultSamplePacks (bool ask)
{
    if (ask)
    {
        auto title = TRANS ("Install default sample packs?");
        auto message = TRANS ("Do you want to install/reset default Sample Packs?");
        // Versions 0 (nothing recorded) and 1 are both older than the packs shipped here and get
        // the update wording; from 2 on the question is about installing or resetting the same
        // packs.
        if (getInstalledPackVersion() <= 1)
        {
            title = TRANS ("Update default sample packs?");
            message = TRANS ("Do you want to install (and reset) the new default Sample Packs?");
        }
        // The answer may come after the editor is gone (quit while asking): then it changes nothing.
        juce::WeakReference<ContentInstaller> self (this);
        dialogs.askYesNo (title, message,
                          [self] (bool yes)
                          {
                              if (auto* installer = self.get())
                              {
                                  // A No is recorded too: the version becomes 2, so that
                                  // runFirstStartTasks() has nothing left to offer. On a Yes the
                                  // version is left alone until the import has reported that the
                                  // packs are stored.
                                  if (yes)
                                      installer->installDefaultSamplePacks (false);
                                  else
                                      installer->setInstalledPackVersion();
                              }
                          });
        return;
    }

    // Packs installed after a question are not loaded into the session; only the unasked import of
    // a first start does that.
    importDefaultSamplePacks (false);
}

void ContentInstaller::importDefaultSamplePacks (bool loadAfterImport)
{
    const auto folder = getDefaultSamplePacksFolder();
    auto* collection = sessionCollection();
    // Without the folder or a session nothing is imported and no version is recorded, so a later
    // start tries again.
    if (!folder.isDirectory() || collection == nullptr)
        return;

    torvane_engine::ImportRequest request;
    request.loadAfterImport = loadAfterImport;
    request.importDefaults = true;
    request.overwrite = true;
    request.portablePaths = true;
    // Excludes the "artworks" folder directly inside each pack: a pack "Drums" adds
    // ".../Drums/artworks". The search is not recursive, so only the top level of the packs folder
    // counts as packs.
    for (const auto& pack : folder.findChildFiles (juce::File::findDirectories, false, "*"))
        request.excluded.add (pack.getChildFile ("artworks").getFullPathName());
    // The packs count as installed once the import has put them all into the library: a library that could
    // not take them (a full disk), or kept only some, is not recorded as holding them, so that the next
    // start installs again. That failure is told once, by the installer's own notice.
    request.reportLibraryFailure = false;
    // The import may finish after the installer is gone, so its call-back holds a weak reference
    // rather than this.
    juce::WeakReference<ContentInstaller> self (this);
    request.whenImported = [self] (const torvane_engine::ImportRequest& done)
    {
        // Whether the packs were stored is worked out here and kept by value, because done is only
        // a reference and finish may run later from the message queue. A packId of -1 gives false,
        // and so does a library failure.
        const auto finish = [self, stored = done.packId != -1 && !done.hasLibraryFailed()]
        {
            if (auto* installer = self.get())
                installer->defaultPacksImported (stored);
        };
        // The call-back may come on another thread, while the settings and the message box belong
        // to the message thread. There finish runs directly; from elsewhere it is posted.
        if (juce::MessageManager::existsAndIsCurrentThread())
            finish();
        else
            juce::MessageManager::callAsync (finish);
    };
    // The whole folder goes in as a single path. The call-back and the flags must be set before
    // this line, since the import works from the request it is given here.
    collection->importPath (importText (folder), request);
    request.reportIgnoredFiles();
    request.onFinished();
}

void ContentInstaller::defaultPacksImported (bool stored)
{
    // Returning before the version is set leaves the old number in the settings. After a failed
    // first installation it is still 0, and the next start imports again.
    if (!stored)
    {
        const auto message =
            TRANS ("The default sample packs could not be stored in the library (is the disk "
                   "full?). The next start installs them again.");
        juce::Logger::writeToLog ("Library: " + message);
        dialogs.showMessage (juce::MessageBoxIconType::WarningIcon,
                             TRANS ("Default sample packs not installed"), message);
        return;
    }
    // Set before the save below, which writes it out at once instead of leaving it for a later
    // save: a program that ended early would otherwise install the packs again.
    setInstalledPackVersion();
    if (places.settings != nullptr)
        places.settings->saveIfNeeded();
    else
        saveSettings();
}

// Records the location first, since it does not depend on the packs, and then acts on the recorded
// pack version. It runs at every start, not only the first, so an application that was moved is
// recorded anew.
void ContentInstaller::runFirstStartTasks()
{
    if (places.plugIn)
        return;

    // The plug-in reads where the application is from the settings folder both share: its own settings
    // file is not the application's.
    if (auto* settings = places.settings != nullptr ? places.settings : getSettingsFile())
    {
        const auto executable = getRunningExecutableFile();
        settings->setValue (Settings::kLastStandaloneBinaryId,
                            settings::PropertyValue (executable.getFullPathName()));
        // A failure is only logged: the application itself does not need the record, so the start
        // goes on.
        if (!recordApplicationLocation (settingsFolderOf (settings), executable))
            juce::Logger::writeToLog ("The application's location could not be recorded for the plug-in in " +
                                      settingsFolderOf (settings).getFullPathName());
    }

    // 0 means nothing recorded, or no settings at all, and installs without asking. 1 means older
    // packs that the user may have changed, so the question comes first. With 2 neither branch
    // below is taken.
    const auto version = getInstalledPackVersion();
    // A first start has no pack to show yet: the grid shows the one just installed.
    if (version == 0)
        importDefaultSamplePacks (true);
    else if (version == 1)
        installDefaultSamplePacks (true);
}

// A bundle name "Foo" gives ".vst3/Foo.vst3" in the home folder. The path is only put together
// here, so the bundle need not exist.
juce::File ContentInstaller::getVst3Bundle() const
{
    return getHome().getChildFile (".vst3").getChildFile (places.pluginBundleName + ".vst3");
}

juce::File ContentInstaller::getLv2Bundle() const
{
    return getHome().getChildFile (".lv2").getChildFile (places.pluginBundleName + ".lv2");
}

void ContentInstaller::installPlugins()
{
    const auto home = getHome();
    const auto resources = getResources();
    const auto lv2 = getLv2Bundle(), vst3 = getVst3Bundle();
    // An empty file stands for an unknown folder. Both copies are then skipped and count as
    // failed, so that nothing is written to a path made from an empty home.
    const auto placed = home != juce::File() && resources != juce::File();
    // The two copies are independent: a failed LV2 copy does not keep the VST3 one from being
    // tried. No library name is given here, so the files of the LV2 bundle keep theirs.
    const auto lv2Done =
        placed && replaceFolder (resources.getChildFile (places.pluginResourceName + ".lv2"), lv2);
    // The bundle in the resources may have another base name than the installed one. Its library
    // has to follow the installed name, so "Foo.vst3" passes "Foo".
    const auto vst3Done =
        placed && replaceFolder (resources.getChildFile (places.pluginResourceName + ".vst3"), vst3,
                                 vst3.getFileNameWithoutExtension());

    const auto message =
        describeInstall (lv2Done, vst3Done, lv2.getParentDirectory(), vst3.getParentDirectory(), home);
    // One copy out of two still counts as a warning; the text tells which one is in place.
    if (lv2Done && vst3Done)
        dialogs.showMessage (juce::MessageBoxIconType::InfoIcon, "Success", message);
    else
        dialogs.showMessage (juce::MessageBoxIconType::WarningIcon, {}, message);
}

// Tests from the outside in, the folder and then the bundle, so that the message names the first
// thing missing. When both exist, the folder is opened and not the bundle, which is itself a
// directory.
void ContentInstaller::locateVstPlugin()
{
    const auto bundle = getVst3Bundle();
    const auto folder = bundle.getParentDirectory();
    if (!folder.isDirectory())
        dialogs.showMessage (juce::MessageBoxIconType::WarningIcon, TRANS ("Bad Installation"),
                             TRANS ("Can not locate VST folder") + " (" + folder.getFullPathName() + ").");
    else if (!bundle.exists())
        dialogs.showMessage (juce::MessageBoxIconType::WarningIcon, TRANS ("Bad Installation"),
                             TRANS ("Can not locate VST file") + " (" + bundle.getFullPathName() + ")");
    else
        sys::openWithDesktop (folder);
}

juce::File ContentInstaller::getStandaloneExecutable (bool plugIn, settings::SettingsFile* settings)
{
    // The standalone program needs no settings for this, so the argument is ignored here.
    if (!plugIn)
        return getRunningExecutableFile();

    if (settings == nullptr)
        settings = getSettingsFile();
    // The record lies in the settings folder, so without settings there is nowhere to look and the
    // result is an empty file.
    return settings != nullptr ? readApplicationLocation (settingsFolderOf (settings)) : juce::File();
}

// The pointer is used without a test: callers must have made sure that it is not null.
juce::File ContentInstaller::settingsFolderOf (settings::SettingsFile* settings)
{
    return settings->getPropertiesFile().getFile().getParentDirectory();
}

juce::File ContentInstaller::getDefaultSamplePacksFolder()
{
    return torvane_engine::Collection::getBuiltInPacksFolder();
}

namespace
{
    /** Renames the one library of each architecture folder under "Contents" to name; false when one
        could not be renamed. */
    bool nameLibraries (const juce::File& bundle, const juce::String& name)
    {
        // In each architecture folder, "Contents/x86_64-linux/Old.so" becomes
        // "Contents/x86_64-linux/Foo.so" for the name "Foo". A folder without a library, such as
        // one for resources, is passed over.
        for (const auto& architecture :
             bundle.getChildFile ("Contents").findChildFiles (juce::File::findDirectories, false, "*"))
        {
            const auto libraries = architecture.findChildFiles (juce::File::findFiles, false, "*.so");
            const auto wanted = architecture.getChildFile (name + ".so");
            // With several libraries there is no telling which is the plug-in, so none is renamed.
            // One that already has the wanted name is not moved onto itself.
            if (libraries.size() == 1 && libraries[0] != wanted && !libraries[0].moveFileTo (wanted))
                return false;
        }
        return true;
    }
} // namespace

// Everything that can take long or fail half-way happens on the temporary copy. The destination is
// touched only by the renames at the end, and each failure undoes the steps before it.
bool ContentInstaller::replaceFolder (const juce::File& source, const juce::File& destination,
                                      const juce::String& libraryName)
{
    // Creates the parent when it is missing, as on a machine without a ".vst3" folder yet; an
    // existing one counts as success.
    if (!source.isDirectory() || !destination.getParentDirectory().createDirectory().wasOk())
        return false;

    // Siblings of the destination lie on the same file system, so the swap can be a plain rename.
    // "Foo.vst3" gives ".Foo.vst3.installing" and ".Foo.vst3.previous".
    const auto temporary = destination.getSiblingFile ("." + destination.getFileName() + ".installing");
    const auto previous = destination.getSiblingFile ("." + destination.getFileName() + ".previous");
    // An interrupted run may have left either folder behind. Copying into an old temporary would
    // mix its files with the new ones.
    temporary.deleteRecursively();
    previous.deleteRecursively();
    if (!source.copyDirectoryTo (temporary) ||
        (libraryName.isNotEmpty() && !nameLibraries (temporary, libraryName)))
    {
        temporary.deleteRecursively();
        return false;
    }

    // The old bundle steps aside, the new one takes its name, and only then the old one goes.
    const auto hadOld = destination.exists();
    // The old bundle could not be moved and is still in its place, so only the temporary copy has
    // to go.
    if (hadOld && !destination.moveFileTo (previous))
    {
        temporary.deleteRecursively();
        return false;
    }
    if (!temporary.moveFileTo (destination))
    {
        // Puts the old bundle back under its name, so that the user keeps a plug-in even though
        // the new one could not take its place.
        if (hadOld)
            previous.moveFileTo (destination);
        temporary.deleteRecursively();
        return false;
    }
    // The result is not tested, because the new bundle is already in place. What cannot be deleted
    // now is tried again at the start of the next call.
    previous.deleteRecursively();
    return true;
}

int ContentInstaller::getInstalledPackVersion() const
{
    auto* settings = places.settings != nullptr ? places.settings : getSettingsFile();
    return settings != nullptr ? settings->getValueCopy (Settings::kLastInstalledPackVersionId).getInt() : 0;
}

// Records the constant of this build, whatever was there before, and does nothing without
// settings. It does not save the file; defaultPacksImported() does that itself.
void ContentInstaller::setInstalledPackVersion()
{
    if (auto* settings = places.settings != nullptr ? places.settings : getSettingsFile())
        settings->setValue (Settings::kLastInstalledPackVersionId,
                            settings::PropertyValue (kDefaultPacksVersion));
}

juce::File ContentInstaller::getHome() const
{
    if (places.home != juce::File())
        return places.home;
    // The user database is asked instead of the HOME variable, which the surrounding process may
    // have changed. The entry belongs to the C library and may be overwritten by a later call, so
    // its path goes into a File at once. A user without an entry gives an empty file.
    const auto* user = getpwuid (getuid());
    return user != nullptr && user->pw_dir != nullptr ? juce::File (juce::CharPointer_UTF8 (user->pw_dir))
                                                      : juce::File();
}

juce::File ContentInstaller::getResources() const
{
    if (places.resources != juce::File())
        return places.resources;
    // An executable "/opt/app/bin/Program" gives "/opt/app/Resources". An unknown executable gives
    // an empty file, which installPlugins() takes as a failure.
    const auto executable = getStandaloneExecutable (places.plugIn, places.settings);
    return executable != juce::File()
               ? executable.getParentDirectory().getParentDirectory().getChildFile ("Resources")
               : juce::File();
}

} // namespace torvane_program
