#include "sharing/CredentialStore.h"

#include "sharing/SecretServiceStore.h"

#include "program/ProgramAccessors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace remote_media
{

namespace
{
    bool isAccountName (const juce::String& account)
    {
        return account.isNotEmpty() && account.length() <= 128 &&
               account.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_-");
    }

    /** Writes the whole block to the descriptor; false on any short or failed write. */
    bool writeAll (int fd, const char* data, size_t size)
    {
        while (size > 0)
        {
            const auto written = ::write (fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= (size_t)written;
        }
        return true;
    }
} // namespace

std::unique_ptr<CredentialStore> CredentialStore::createDesktopStore()
{
    if (SecretServiceStore::isAvailable())
        return std::make_unique<SecretServiceStore>();
    // Without a program there is no folder of its own: the store then keeps nothing rather than guess one.
    const auto name = torvane_program::getApplicationName();
    if (name.isEmpty())
        return std::make_unique<FileCredentialStore> (juce::File());
    const auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto base =
        juce::File::isAbsolutePath (dataHome)
            ? juce::File (dataHome)
            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");
    // Earlier versions kept the tokens inside the user's media folder.
    const auto media = torvane_program::getUserDataFolder();
    return FileCredentialStore::openFallback (base.getChildFile (name).getChildFile ("credentials"),
                                              media == juce::File() ? juce::File()
                                                                    : media.getChildFile ("credentials"));
}

std::unique_ptr<FileCredentialStore> FileCredentialStore::openFallback (const juce::File& folder,
                                                                        const juce::File& oldFolder)
{
    auto store = std::make_unique<FileCredentialStore> (folder);
    if (oldFolder == juce::File() || !oldFolder.isDirectory() || oldFolder == folder)
        return store;
    FileCredentialStore old (oldFolder);
    for (const auto& entry : juce::RangedDirectoryIterator (oldFolder, false, "*", juce::File::findFiles))
    {
        const auto account = entry.getFile().getFileName();
        if (old.fileFor (account) == juce::File())
            continue;
        // A token already in the new place is the newer one; an old one is let go only once it is kept.
        const auto secret = old.read (account);
        if (store->read (account).has_value() || (secret.has_value() && store->write (account, *secret)))
            old.remove (account);
    }
    // Gone once empty: the next start finds nothing to move.
    ::rmdir (oldFolder.getFullPathName().toRawUTF8());
    return store;
}

FileCredentialStore::FileCredentialStore (const juce::File& folderToUse) : folder (folderToUse) {}

juce::File FileCredentialStore::fileFor (const juce::String& account) const
{
    return folder != juce::File() && isAccountName (account) ? folder.getChildFile (account) : juce::File();
}

bool FileCredentialStore::makeFolder() const
{
    if (!folder.isDirectory() && !folder.createDirectory())
        return false;
    // The folder itself is opened (never through a link) and looked at before its mode changes: a
    // "credentials" link, or a folder someone else owns, is refused without narrowing what it is.
    const int fd =
        ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info
    {
    };
    // A folder someone else owns or can enter is not trusted with secrets.
    bool ok = ::fstat (fd, &info) == 0 && S_ISDIR (info.st_mode) && info.st_uid == ::geteuid() &&
              ::fchmod (fd, 0700) == 0 && ::fstat (fd, &info) == 0 && (info.st_mode & 077) == 0;
    ok = ::close (fd) == 0 && ok;
    return ok;
}

std::optional<juce::String> FileCredentialStore::read (const juce::String& account)
{
    const auto file = fileFor (account);
    if (file == juce::File())
        return std::nullopt;
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    juce::MemoryOutputStream text;
    bool ok = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && info.st_uid == ::geteuid();
    char buffer[4096];
    while (ok)
    {
        const auto got = ::read (fd, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ok = false;
        if (got <= 0)
            break;
        text.write (buffer, (size_t)got);
    }
    ::close (fd);
    if (!ok)
        return std::nullopt;
    return text.toUTF8();
}

bool FileCredentialStore::write (const juce::String& account, const juce::String& secret)
{
    const auto file = fileFor (account);
    if (file == juce::File() || !makeFolder())
        return false;
    const auto temporary = folder.getChildFile ("." + account + ".new");
    const auto temporaryPath = temporary.getFullPathName().toRawUTF8();
    ::unlink (temporaryPath);
    // Made with the user's permissions only, before a byte of the secret is in it.
    const int fd = ::open (temporaryPath, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const auto utf8 = secret.toUTF8();
    bool ok = writeAll (fd, utf8.getAddress(), utf8.sizeInBytes() - 1) && ::fsync (fd) == 0;
    ok = ::close (fd) == 0 && ok;
    ok = ok && std::rename (temporaryPath, file.getFullPathName().toRawUTF8()) == 0;
    if (!ok)
        ::unlink (temporaryPath);
    return ok;
}

bool FileCredentialStore::remove (const juce::String& account)
{
    const auto file = fileFor (account);
    if (file == juce::File())
        return false;
    return ::unlink (file.getFullPathName().toRawUTF8()) == 0 || errno == ENOENT;
}

} // namespace remote_media
