#pragma once

#include "sharing/ExpiringAuthToken.h"

#include "skin/widgets/WebView.h"

#include <functional>
#include <memory>

namespace remote_media
{

/** Facebook's description, filled from the configuration: the client id and secret ("FACEBOOK_CLIENTID",
    "FACEBOOK_CLIENTSECRET"), the origins of the web site (the login, its success page and the links) and
    of the Graph API ("FACEBOOK_WEB_ORIGIN", "FACEBOOK_GRAPH_ORIGIN", the public service's by default),
    and the maker's site address that a shared mix names ("FACEBOOK_SITE_ADDRESS"). The account is the
    user's profile. */
class FacebookServiceInfos : public ServiceInfos
{
public:
    explicit FacebookServiceInfos (const juce::StringPairArray& configuration);

    /** The user's id, name, e-mail and picture from "/me"; empty texts without a token or on any failure.
        The token's account thread: the settings save and the user's identity this asks for are posted to
        the message thread. */
    std::unique_ptr<AuthAccount> requestAccount (AuthInfo& token) override;

    juce::String webOrigin, graphOrigin, siteAddress;
};

/** The holder of a Facebook grant, logged in inside the program: the login page in an embedded browser in
    a modal dialog, which catches the login-success page's address with the access token and its lifetime.
    There is no refresh: a stored grant found expired when it is loaded shows the login page again, once
    the current message has been handled; at run time an expired grant is still sent. Logging out forgets
    the grant and sends nothing. The "FacebookAuth" token document keeps "access_token", "expires" and
    "generationTime". The fields are read and written under one lock, never held during a request or a
    dialog. Message thread unless said otherwise. */
class FacebookAuthToken : public ExpiringAuthToken
{
public:
    /** The embedded login browser: watches every address it is about to load for the redirect address,
        and hands the grant found after it to its token. Kept loaded while hidden. */
    class WebBrowser : public maquillage::WebView
    {
    public:
        WebBrowser (FacebookAuthToken& owner, const juce::String& redirectUri);

        /** Loads the address, through the test loader when one is set. */
        void load (const juce::String& address);

        /** An address at the redirect address ends the login: its "#" is read as the start of the query,
            the dialog closes with 1, and "access_token" and "expires_in" go to the token. That address is
            not loaded; every other one is. */
        bool pageAboutToLoad (const juce::String& url) override;

        /** Replaces the loading of pages (tests); null loads them in the web view. */
        static std::function<void (WebBrowser&, const juce::String&)> testLoader;

    private:
        FacebookAuthToken& owner;
        juce::String redirectUri;
    };

    /** Where the browser hands a login over: a callback address (domain "auth", sub-path "facebook/") with
        "access_token" and "expires_in". A direct call, so nothing from outside can pass as the browser. */
    using HandOver = std::function<void (const juce::URL& callback)>;

    /** A token of the description (not owned) restored from the saved document (may be empty). */
    FacebookAuthToken (FacebookServiceInfos& infos, const juce::String& savedText);
    ~FacebookAuthToken() override;

    bool logout() override;
    juce::String saveToText() override;
    void loadFromText (const juce::String& text) override;
    void openLoginPage() override;
    /** Trades a code at the token endpoint, whose reply is a query string ("access_token", "expires"). */
    void exchangeCode (const juce::String& code) override;
    /** The access token; there is no refresh. Any thread. */
    juce::String getAccessToken (bool refreshIfNeeded) override;
    bool isEmpty() override;

    /** Stores a new grant of the lifetime (seconds, its leading digits; none: 0), generated now. */
    void storeGrant (const juce::String& accessToken, const juce::String& lifetimeText);
    /** When the grant is expired, asks for the login page on the message thread after the current
        message. Any thread. */
    void checkExpiry();
    /** Shows the login page in the browser in a modal dialog the service manager keeps, first Facebook's
        logout page for the previous access token when given; returns at once, and calls `closed` (when
        given) once the dialog has closed, never when it goes with the manager. One login dialog shows at a
        time: while one shows, or without a manager, nothing more shows and `closed` is called at once. */
    void showLoginPage (const juce::String& previousAccessToken, std::function<void()> closed = {});
    /** The address the login page loads: the authorize endpoint asking for a token. Any thread. */
    juce::URL getLoginPageURL() const;

    /** Whether an access token is held and older than its lifetime. Any thread. */
    bool hasExpired() const;

    /** Sets where the browser hands logins over (the service). */
    void setHandOver (HandOver target) { handOver = std::move (target); }

    WebBrowser& getBrowser() const noexcept { return *browser; }

protected:
    void handleAsyncUpdate() override;

private:
    /** The browser's hand-over: to the service, as a callback address. */
    void browserCaughtRedirect (const juce::String& accessToken, const juce::String& lifetimeText);

    FacebookServiceInfos& facebookInfos;
    bool loginPending = false; // guarded by the base's lock
    std::unique_ptr<WebBrowser> browser;
    HandOver handOver;

    JUCE_DECLARE_NON_COPYABLE (FacebookAuthToken)
};

} // namespace remote_media
