#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

namespace remote_media
{

/** Where the program keeps secrets between runs: one item per account name, each holding one text. Any
    thread; calls may touch the disk, so no caller holds a lock while it makes them. */
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;

    /** The item's text, or nothing when there is no item or it cannot be read. */
    virtual std::optional<juce::String> read (const juce::String& account) = 0;
    /** Creates or replaces the item; false when it could not be written (what was stored stays). */
    virtual bool write (const juce::String& account, const juce::String& secret) = 0;
    /** Deletes the item; true when none is left. */
    virtual bool remove (const juce::String& account) = 0;

    /** The desktop's store for this user: the Secret Service of the session when one answers, else the
        file store in the program's own folder of the user's data home ("$XDG_DATA_HOME/<name>/credentials",
        "~/.local/share" without the variable), where the tokens an earlier version kept in the media
        folder's "credentials" are moved; without a program, a store that keeps nothing. */
    static std::unique_ptr<CredentialStore> createDesktopStore();
};

/** A credential store of one file per account in a folder only the user may enter (mode 0700), each file
    readable only by the user (mode 0600) and replaced by one rename, so a reader finds the old secret or
    the whole new one. Account names are letters, digits, '_' and '-' only. Any thread. */
class FileCredentialStore : public CredentialStore
{
public:
    /** A store in the folder, which is made (and narrowed to mode 0700) on the first write; over no
        folder every read and write fails. */
    explicit FileCredentialStore (const juce::File& folder);

    std::optional<juce::String> read (const juce::String& account) override;
    bool write (const juce::String& account, const juce::String& secret) override;
    bool remove (const juce::String& account) override;

    /** A store in the folder, after moving every token of the old folder into it (a token already in
        the folder is kept and the old one dropped; one that cannot be moved stays where it was), and
        removing the old folder once empty. */
    static std::unique_ptr<FileCredentialStore> openFallback (const juce::File& folder,
                                                              const juce::File& oldFolder);

    /** The file of an account, or an empty file for a name the store does not take. */
    juce::File fileFor (const juce::String& account) const;

private:
    bool makeFolder() const;

    juce::File folder;
};

} // namespace remote_media
