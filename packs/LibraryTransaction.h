#pragma once

namespace samples
{
class Database;
}

namespace torvane_engine
{

/** An exclusive transaction of the sample library around one document or media file the walk reads; the
    other threads' statements wait until it ends. Nothing without an open library. The constructing
    thread; never across a folder or an extraction, so the message thread never waits long. */
class LibraryTransaction
{
public:
    /** Begins the transaction on the process-wide library. */
    LibraryTransaction();

    /** Commits what was written, unless rolled back. */
    ~LibraryTransaction();

    /** Drops everything written since the start (a cancelled or failed read); the end keeps nothing. */
    void rollBack();

    /** Commits what was written; false when nothing of it was kept (the library ended the transaction
        itself, a full disk say, or the commit failed). The end then does nothing more. */
    bool commit();

    /** True when the library already ended the transaction by itself: nothing written since the start is
        kept, whatever follows. */
    bool isBroken() const;

    LibraryTransaction (const LibraryTransaction&) = delete;
    LibraryTransaction& operator= (const LibraryTransaction&) = delete;

private:
    samples::Database* database = nullptr;
};

} // namespace torvane_engine
