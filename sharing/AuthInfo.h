#pragma once

#include "sharing/ServiceInfos.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace remote_media
{

/** The holder of one service's OAuth grant and of the account it belongs to. The account loads on the
    token's own thread ("AuthInfo") and is published whole, so a reader keeps the one it took even while a
    reload replaces it; listeners hear of every change on the message thread. The grant's token document
    is handed only to the token store, never logged or shown. Message thread unless said otherwise. */
class AuthInfo : public juce::AsyncUpdater
{
public:
    using Account = AuthAccount;

    /** Hears of changes of the grant or the account. */
    class Listener
    {
    public:
        /** The token changed; message thread (and at once inside addListener). */
        virtual void authInfoChanged (AuthInfo* token) = 0;

    protected:
        ~Listener() = default;
    };

    /** A token of the service's infos (not owned; may be null for a service without account request). */
    explicit AuthInfo (ServiceInfos* serviceInfos);
    /** Stops the account thread, waiting for a running request. A concrete token calls
        stopAccountThread in its own destructor first, as the request may ask it for its grant. */
    ~AuthInfo() override;

    /** The account thread's work: loads the account, then tells the listeners on the message thread. */
    virtual void run();

    /** Whether the account thread runs (or waits to begin). Any thread. */
    bool isThreadRunning() const { return accountThread.isThreadRunning(); }
    /** Whether the account thread has been asked to end. Any thread. */
    bool threadShouldExit() const { return accountThread.threadShouldExit(); }
    /** Asks the account thread to end without waiting for it. Any thread. */
    void signalThreadShouldExit() { accountThread.signalThreadShouldExit(); }

    /** The account's texts, empty while no account is loaded. Any thread. */
    virtual juce::String getUserName() const;
    virtual juce::String getUserId() const;
    virtual juce::String getUserPictureUrl() const;
    /** The account's property of the name as text, empty when missing. Any thread. */
    virtual juce::String getUserProperty (const juce::String& name) const;

    /** Tells the service where it can, clears the grant, tells the listeners; true. */
    virtual bool logout() = 0;
    /** The token document of the grant. */
    virtual juce::String saveToText() = 0;
    /** Restores the grant from a token document. */
    virtual void loadFromText (const juce::String& text) = 0;
    /** Opens the service's authorize page in the browser. */
    virtual void openLoginPage() = 0;
    /** Trades an authorisation code for a grant. */
    virtual void exchangeCode (const juce::String& code) = 0;
    /** The access token, refreshed first when asked and expired. */
    virtual juce::String getAccessToken (bool refreshIfNeeded) = 0;
    /** A text no service asks for: empty. */
    virtual juce::String getExtraText() { return {}; }
    /** Stores the access token, reloading the account when asked, and tells the listeners. */
    virtual void setAccessToken (const juce::String& token, bool reloadAccount) = 0;
    /** True when no usable access token is held. */
    virtual bool isEmpty() = 0;
    /** A hook no service fills. */
    virtual void unusedHook() {}
    /** Calls every listener on the calling thread, in registration order, the list read afresh for each, so
        one added meanwhile is called too. */
    virtual void callListeners();

    /** Appends the listener (duplicates kept) and calls it at once. */
    void addListener (Listener* listener);
    /** Removes the listener's first entry. */
    void removeListener (Listener* listener);
    /** Calls the listeners now on the message thread; from any other thread later on it, several calls
        before then giving one. Any thread. */
    void notifyListeners();
    /** Drops the account and loads it again: on the token's thread when asked on the message thread, else
        at once on the calling thread, then tells the listeners. Any thread. */
    void reloadAccount();

    /** The loaded account, shared with the reader (null when none). Any thread. */
    std::shared_ptr<const Account> getAccount() const;
    ServiceInfos* getServiceInfos() const noexcept { return serviceInfos; }

    /** A token document: the grant's values as "VALUE" children (attributes "name" and "val") of the root
        of the name, with a UTF-8 declaration, wrapped at 60 columns. */
    static juce::String writeTokenDocument (const juce::String& rootName, const juce::StringPairArray& grant);
    /** The grant of a token document: only the "VALUE" children's "name" and "val"; empty for an empty,
        malformed or refused text. Any thread. */
    static juce::StringPairArray readTokenDocument (const juce::String& text);

protected:
    void handleAsyncUpdate() override { callListeners(); }

    /** Starts the account thread. A token restored in its constructor starts it there, so its work (a
        call through the token's virtual functions) begins only once the message thread has gone on
        from there: the token is whole by then. Message thread. */
    void startThread();
    /** Stops the account thread, waiting for a running request. */
    void stopAccountThread();

private:
    /** The account thread: a member, so that no token's constructor or destructor rewrites the table
        its start-up calls through. It waits for the message thread's go-ahead before the token's work. */
    class AccountThread : public juce::Thread, private juce::AsyncUpdater
    {
    public:
        explicit AccountThread (AuthInfo& token);
        ~AccountThread() override;
        void start();
        void run() override;

    private:
        void handleAsyncUpdate() override;

        AuthInfo& owner;
        std::atomic<bool> mayBegin{false};
    };

    std::shared_ptr<const Account> loadAccount();
    void publishAccount (std::shared_ptr<const Account> loaded);

    std::vector<Listener*> listeners;
    juce::CriticalSection listenerLock;
    /** Guards the account pointer only (never held during a request): libstdc++'s atomic shared pointer
        lets its readers go with a relaxed unlock, so a reload's store races with them. */
    mutable std::mutex accountLock;
    std::shared_ptr<const Account> account;
    std::atomic<bool> reloadPending{false};
    ServiceInfos* serviceInfos = nullptr;
    AccountThread accountThread{*this};

    JUCE_DECLARE_NON_COPYABLE (AuthInfo)
};

} // namespace remote_media
