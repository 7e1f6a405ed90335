#include "sharing/FacebookAuthToken.h"

#include "sharing/ModalDialogs.h"
#include "sharing/Service.h"
#include "sharing/ServiceManager.h"
#include "sharing/WebRequests.h"

#include "foundation/vice/GuardedXmlParser.h"
#include "program/ProgramAccessors.h"

namespace remote_media
{

namespace
{
    /** The "name=value" pairs of a query string joined by "&", unescaped; the first of each name. */
    juce::StringPairArray readQueryString (const juce::String& text)
    {
        juce::StringPairArray values;
        for (const auto& pair : juce::StringArray::fromTokens (text.trim(), "&", {}))
        {
            if (!pair.containsChar ('='))
                continue;
            const auto name = juce::URL::removeEscapeChars (pair.upToFirstOccurrenceOf ("=", false, false));
            if (name.isNotEmpty() && !values.getAllKeys().contains (name))
                values.set (name,
                            juce::URL::removeEscapeChars (pair.fromFirstOccurrenceOf ("=", false, false)));
        }
        return values;
    }

    /** The first value of the address's parameter, empty when it has none. */
    juce::String firstParameter (const juce::URL& url, const juce::String& name)
    {
        const auto index = url.getParameterNames().indexOf (name);
        return index >= 0 ? url.getParameterValues()[index] : juce::String();
    }

    /** Message thread. */
    bool loginDialogShowing = false;

    /** The login dialog: closed by its close button only, and deaf to clicks outside it while modal. It
        shows the token's browser (not owned) and counts as the open login of the service of the name, and
        as the login dialog showing, until it closes or goes. */
    class LoginDialogWindow : public juce::DialogWindow
    {
    public:
        LoginDialogWindow (juce::Colour background, const juce::String& service,
                           std::function<void()> whenClosed)
            : juce::DialogWindow ("Facebook", background, false), serviceName (service),
              closed (std::move (whenClosed))
        {
            loginDialogShowing = true;
            Service::noteLoginFormOpen (serviceName, true);
        }
        /** `closed` goes after the browser is taken out: it may hold the token's service. */
        ~LoginDialogWindow() override { end(); }

        void closeButtonPressed() override { setVisible (false); }
        void inputAttemptWhenModal() override {}

        /** Gives the browser back and ends the login; what to call, the first time. */
        std::function<void()> end()
        {
            if (std::exchange (ended, true))
                return nullptr;
            clearContentComponent();
            loginDialogShowing = false;
            Service::noteLoginFormOpen (serviceName, false);
            return closed;
        }

    private:
        juce::String serviceName;
        std::function<void()> closed;
        bool ended = false;
    };
} // namespace

FacebookServiceInfos::FacebookServiceInfos (const juce::StringPairArray& configuration)
{
    name = "Facebook";
    accentColour = juce::Colour (0xff3b5998);
    baseColour = juce::Colour (0xff555555);
    makeLookAndFeels (true);
    accentLookAndFeel->setColour (juce::TextButton::buttonColourId,
                                  juce::Colour (0xffd3d3d3).withAlpha (0.5f));
    accentLookAndFeel->setColour (juce::TextButton::textColourOnId, juce::Colour (0xff555555));
    accentLookAndFeel->setColour (juce::TextButton::textColourOffId, juce::Colour (0xff555555));
    logo = drawLogo (180, 68, accentColour, "Facebook");
    darkIcon = drawLogo (20, 20, juce::Colour (0xff555555), {});
    lightIcon = drawLogo (20, 20, juce::Colour (0xffaaaaaa), {});
    clientId = configuration["FACEBOOK_CLIENTID"];
    clientSecret = configuration["FACEBOOK_CLIENTSECRET"];
    webOrigin = valueOr (configuration, "FACEBOOK_WEB_ORIGIN", "https://www.facebook.com");
    graphOrigin = valueOr (configuration, "FACEBOOK_GRAPH_ORIGIN", "https://graph.facebook.com");
    siteAddress = valueOr (configuration, "FACEBOOK_SITE_ADDRESS", "https://www.halvorn.com");
    redirectUri = webOrigin + "/connect/login_success.html";
    scope = "publish_actions,email";
    authorizeUrl = webOrigin + "/dialog/oauth";
    tokenUrl = graphOrigin + "/oauth/access_token?";
}

std::unique_ptr<AuthAccount> FacebookServiceInfos::requestAccount (AuthInfo& token)
{
    auto account = std::make_unique<AuthAccount>();
    const auto accessToken = token.getAccessToken (true);
    // Logged out, there is nothing to ask: a logout sends nothing.
    if (accessToken.isEmpty())
        return account;

    RequestOptions options;
    options.credentialOrigins = {graphOrigin};
    const auto reply = juce::JSON::parse (requestText (juce::URL (graphOrigin + "/me")
                                                           .withParameter ("access_token", accessToken)
                                                           .withParameter ("fields", "id,name,picture,email"),
                                                       options, nullptr, nullptr, {}, "GET", nullptr));
    account->id = reply["id"].toString();
    account->name = reply["name"].toString();
    account->pictureUrl = reply["picture"]["data"]["url"].toString();
    if (const auto* object = reply.getDynamicObject(); object != nullptr && object->hasProperty ("email"))
        account->properties.set ("email", reply["email"]);

    // This runs on the token's thread, while the message thread may be changing or saving the settings:
    // the save and the user's identity go to the message thread.
    juce::MessageManager::callAsync (
        [userName = account->name, email = reply["email"].toString()]
        {
            torvane_program::saveSettings();
            torvane_program::notifyUserIdentified (userName, email);
        });
    return account;
}

std::function<void (FacebookAuthToken::WebBrowser&, const juce::String&)>
    FacebookAuthToken::WebBrowser::testLoader;

FacebookAuthToken::WebBrowser::WebBrowser (FacebookAuthToken& token, const juce::String& redirect)
    : owner (token), redirectUri (redirect)
{
    setSize (1000, 500);
    setVisible (true);
}

void FacebookAuthToken::WebBrowser::load (const juce::String& address)
{
    if (testLoader != nullptr)
        testLoader (*this, address);
    else
        loadUrl (address);
}

bool FacebookAuthToken::WebBrowser::pageAboutToLoad (const juce::String& url)
{
    if (redirectUri.isEmpty() || !url.startsWith (redirectUri))
        return true;

    // The implicit grant writes its values after a "#".
    const juce::URL redirect (url.replaceCharacter ('#', '?'));
    if (auto* window = findParentComponentOfClass<juce::DialogWindow>())
        window->exitModalState (1);
    setVisible (false);
    owner.browserCaughtRedirect (firstParameter (redirect, "access_token"),
                                 firstParameter (redirect, "expires_in"));
    // The success page has nothing to show, and its address holds the grant.
    return false;
}

FacebookAuthToken::FacebookAuthToken (FacebookServiceInfos& description, const juce::String& savedText)
    : ExpiringAuthToken (description, description.graphOrigin), facebookInfos (description),
      browser (std::make_unique<WebBrowser> (*this, description.redirectUri))
{
    if (savedText.isNotEmpty())
        loadFromText (savedText);
    notifyListeners();
}

FacebookAuthToken::~FacebookAuthToken()
{
    stopAccountThread();
    cancelPendingUpdate();
}

void FacebookAuthToken::browserCaughtRedirect (const juce::String& accessToken,
                                               const juce::String& lifetimeText)
{
    if (handOver == nullptr)
        return;
    handOver (juce::URL ("facebook-login://auth/facebook/")
                  .withParameter ("access_token", accessToken)
                  .withParameter ("expires_in", lifetimeText));
}

bool FacebookAuthToken::logout()
{
    // Facebook has no revocation to ask for; the lifetime and generation time stay.
    setAccessToken ({}, true);
    return true;
}

juce::String FacebookAuthToken::saveToText()
{
    const auto grant = getGrant();
    juce::StringPairArray values;
    values.set ("access_token", grant.accessToken);
    values.set ("expires", juce::String (grant.lifetimeText.getIntValue()));
    values.set ("generationTime", juce::String ((double)grant.generationTimeMs, 1));
    return writeTokenDocument ("FacebookAuth", values);
}

void FacebookAuthToken::loadFromText (const juce::String& text)
{
    if (vice::GuardedXmlParser::parse (text) == nullptr)
        return;

    const auto values = readTokenDocument (text);
    Grant restored;
    restored.accessToken = values["access_token"];
    restored.lifetimeText = values["expires"];
    restored.generationTimeMs = (juce::int64)values["generationTime"].getDoubleValue();
    restoreGrant (restored);
    checkExpiry();
    reloadAccount();
    notifyListeners();
}

void FacebookAuthToken::openLoginPage()
{
    showLoginPage ({});
}

void FacebookAuthToken::exchangeCode (const juce::String& code)
{
    const auto reply = readQueryString (postCodeToTokenEndpoint (code));
    // A reply without a token (a failure, or not a query string) leaves the grant as it was.
    if (reply["access_token"].isEmpty())
        return;
    storeGrant (reply["access_token"], reply["expires"]);
}

juce::String FacebookAuthToken::getAccessToken (bool)
{
    return getGrant().accessToken;
}

bool FacebookAuthToken::isEmpty()
{
    return getGrant().accessToken.isEmpty();
}

void FacebookAuthToken::storeGrant (const juce::String& accessToken, const juce::String& lifetimeText)
{
    Grant stored;
    stored.accessToken = accessToken;
    stored.lifetimeText = juce::String (lifetimeText.trimStart().getIntValue());
    stored.generationTimeMs = juce::Time::currentTimeMillis();
    restoreGrant (stored);
    reloadAccount();
    notifyListeners();
}

bool FacebookAuthToken::hasExpired() const
{
    return getGrant().accessToken.isNotEmpty() && isExpired();
}

void FacebookAuthToken::checkExpiry()
{
    if (!hasExpired())
        return;
    {
        const juce::ScopedLock sl (lock);
        loginPending = true;
    }
    // Never from within the caller: the page opens on the message thread once the current message is done.
    triggerAsyncUpdate();
}

void FacebookAuthToken::handleAsyncUpdate()
{
    bool open = false;
    {
        const juce::ScopedLock sl (lock);
        open = std::exchange (loginPending, false);
    }
    if (open)
        openLoginPage();
    callListeners();
}

juce::URL FacebookAuthToken::getLoginPageURL() const
{
    return juce::URL (infos.authorizeUrl)
        .withParameter ("client_id", infos.clientId)
        .withParameter ("redirect_uri", infos.redirectUri)
        .withParameter ("scope", infos.scope)
        .withParameter ("response_type", "token");
}

void FacebookAuthToken::showLoginPage (const juce::String& previousAccessToken, std::function<void()> closed)
{
    // A second login (the service's prototype and an instance finding the same stored grant expired) waits
    // for none: the one showing serves both.
    auto* manager = ServiceManager::getInstance();
    if (loginDialogShowing || manager == nullptr)
    {
        if (closed)
            closed();
        return;
    }

    auto address = getLoginPageURL();
    if (previousAccessToken.isNotEmpty())
        address = juce::URL (facebookInfos.webOrigin + "/logout.php")
                      .withParameter ("access_token", previousAccessToken)
                      .withParameter ("next", address.toString (true));

    browser->setVisible (true);
    browser->load (address.toString (true));

    // A code that comes back while the dialog shows is this login's.
    auto window = std::make_unique<LoginDialogWindow> (
        browser->getLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId), infos.name,
        std::move (closed));
    window->setUsingNativeTitleBar (true);
    window->setContentNonOwned (browser.get(), true);
    window->setResizable (true, false);
    window->centreWithSize (window->getWidth(), window->getHeight());
    showKeptWindow (std::move (window), [] (juce::DialogWindow& ended, int)
                    { return static_cast<LoginDialogWindow&> (ended).end(); });
}

} // namespace remote_media
