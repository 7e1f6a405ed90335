#include "sharing/Service.h"

#include "sharing/LoginForm.h"
#include "sharing/RemoteSettings.h"
#include "sharing/ServiceManager.h"
#include "sharing/ServiceTask.h"
#include "sharing/UploadDetailsForm.h"
#include "sharing/UploadProgress.h"
#include "sharing/UploadResultDialog.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace remote_media
{

namespace
{
    /** A service's login waiting for its code: a form open, or an authorize page opened until a time. */
    struct PendingLogin
    {
        int openForms = 0;
        juce::uint32 pageDeadline = 0;
        bool pageOpen = false;
    };

    std::mutex pendingLock;
    std::map<juce::String, PendingLogin> pendingLogins;

    std::atomic<int> backgroundExchanges{0};

    /** A code traded in the background: its thread, the service it keeps, and how its end is stored. */
    struct BackgroundExchange
    {
        std::thread thread;
        std::atomic<bool> stop{false};
        /** Set by the thread before it posts its end: the stop came before the trade had ended. */
        bool cutShort = false;
        core::Ref<Service> service;
        std::function<void (Service&)> store;
        bool told = false;
    };

    /** The exchanges whose end the message thread has not been told. Message thread. */
    std::vector<std::shared_ptr<BackgroundExchange>> runningExchanges;

    /** Tells the exchange's end once: its thread joined, its document stored unless a stop cut the trade
        short, its service let go. Message thread. */
    void tellExchangeEnd (const std::shared_ptr<BackgroundExchange>& exchange)
    {
        if (exchange->told)
            return;
        exchange->told = true;
        // The thread has posted its end or was told to stop: what is left of it is short.
        exchange->thread.join();
        if (!exchange->cutShort)
            exchange->store (*exchange->service);
        exchange->service = static_cast<Service*> (nullptr);
        std::erase (runningExchanges, exchange);
        backgroundExchanges.fetch_sub (1);
    }
} // namespace

void UploadResult::parseReply (const juce::String&) {}

const UploadResult& UploadResult::getFailedResult()
{
    static const UploadResult failedResult (false);
    return failedResult;
}

Service::Service() = default;

Service::~Service() = default;

bool Service::isFileSupported (const juce::String& path) const
{
    const auto extension = path.containsChar ('.') ? path.fromLastOccurrenceOf (".", false, false) : path;
    return acceptedExtensions.contains (extension, true);
}

juce::String Service::getFileWildcard() const
{
    juce::String wildcard;
    for (const auto& extension : acceptedExtensions)
        wildcard << "*." << extension << ";";
    return wildcard;
}

void Service::performUpload (ServiceTask&) {}

bool Service::prepareBrowse (const juce::String&)
{
    return true;
}

RemoteTrackList Service::getRemoteTracks (const juce::String&, bool, bool, const juce::String&, int, int,
                                          RequestProgressCallback, void*)
{
    return {};
}

juce::URL Service::getRemoteTrackURL (const juce::String&, juce::String&)
{
    return {};
}

juce::InputStream* Service::createRemoteTrackStream (const juce::String& remoteTrackUrl, int seekable,
                                                     int* statusCode)
{
    juce::String headers;
    const auto address = getRemoteTrackURL (remoteTrackUrl, headers);
    if (address.isEmpty())
        return nullptr;
    return openWebStream (address, seekable, 1, headers, statusCode, nullptr);
}

bool Service::handleAuthCallback (const juce::URL&)
{
    return false;
}

UploadResult Service::startUpload (const UploadDetails&)
{
    return UploadResult (false);
}

UploadResult Service::upload (const UploadDetails& details)
{
    // A second upload would replace the running task's details under it: refused before any dialog.
    if (auto* manager = ServiceManager::getInstance(); manager != nullptr && manager->getServiceTask (this))
        return UploadResult::getFailedResult();
    uploadDetails = details;
    return startUpload (details);
}

void Service::launchUploadTask()
{
    auto* manager = ServiceManager::getInstance();
    if (manager == nullptr || manager->getServiceTask (this))
        return;
    const core::Ref<Service> self (this);
    auto poolTask = manager->startServiceTask (
        self, core::ScopedPtr<task::Task> (new ServiceTask (self, *manager)), 0.1f);
    if (!poolTask)
        return;
    manager->attachTaskListeners (poolTask.get());
    poolTask->start (manager->getTaskPool());
    // The window is modal while the upload goes on in the background.
    if (uploadDetails.showProgress)
        UploadProgress::showWindow (*this);
}

void Service::noteAuthorizePageOpened (const juce::String& serviceName)
{
    noteAuthorizePageOpened (serviceName, juce::Time::getMillisecondCounter());
}

void Service::noteAuthorizePageOpened (const juce::String& serviceName, juce::uint32 openedAtMs)
{
    const std::lock_guard<std::mutex> lock (pendingLock);
    auto& pending = pendingLogins[serviceName];
    pending.pageOpen = true;
    pending.pageDeadline = openedAtMs + (juce::uint32)kLoginWindowMs;
}

void Service::noteLoginFormOpen (const juce::String& serviceName, bool open)
{
    const std::lock_guard<std::mutex> lock (pendingLock);
    auto& pending = pendingLogins[serviceName];
    pending.openForms = juce::jmax (0, pending.openForms + (open ? 1 : -1));
}

bool Service::claimPendingLogin (const juce::String& serviceName)
{
    const std::lock_guard<std::mutex> lock (pendingLock);
    const auto found = pendingLogins.find (serviceName);
    if (found == pendingLogins.end())
        return false;
    auto& pending = found->second;
    // Compared as a difference, so the counter's wrap-around does not open or close the window.
    const bool pageWaiting =
        pending.pageOpen && (juce::int32) (pending.pageDeadline - juce::Time::getMillisecondCounter()) > 0;
    const bool waiting = pending.openForms > 0 || pageWaiting;
    // One code per login: whoever opens the page or the form again waits for the next one.
    pendingLogins.erase (found);
    return waiting;
}

namespace
{
    RemoteSettings* tokenSettingsInUse = nullptr;
} // namespace

RemoteSettings* Service::getTokenSettings()
{
    return tokenSettingsInUse != nullptr ? tokenSettingsInUse : RemoteSettings::getInstance();
}

void Service::useTokenSettings (RemoteSettings* settings)
{
    tokenSettingsInUse = settings;
}

bool Service::takeAuthorisationCode (const juce::URL& url, const juce::String& servicePath,
                                     const juce::String& codeParameter, juce::String& code) const
{
    code = {};
    if (url.getDomain() != "auth" || url.getSubPath (false) != servicePath)
        return false;
    const auto& names = url.getParameterNames();
    const auto index = names.indexOf (codeParameter);
    const auto given = index >= 0 ? url.getParameterValues()[index] : juce::String();
    // A code nobody asked for would log the user into whatever account it belongs to.
    if (given.isNotEmpty() && claimPendingLogin (getName()))
        code = given;
    return true;
}

bool Service::handleServiceAuthCallback (const juce::URL& url, const juce::String& servicePath,
                                         const juce::String& codeParameter, int tokenSettingId,
                                         RemoteSettings* tokenSettings)
{
    juce::String code;
    if (!takeAuthorisationCode (url, servicePath, codeParameter, code))
        return false;
    if (code.isEmpty() || deliverCodeToLoginForm (code) || authInfo == nullptr)
        return true;
    exchangeCodeInBackground (code, tokenSettingId, tokenSettings);
    return true;
}

void Service::exchangeCodeInBackground (const juce::String& code, int tokenSettingId,
                                        RemoteSettings* tokenSettings)
{
    // The process's token settings are looked up again when the end is told: they may have gone since.
    const bool processSettings = tokenSettings != nullptr && tokenSettings == getTokenSettings();
    const auto store = [tokenSettingId, tokenSettings, processSettings] (Service& service)
    {
        if (auto* settings = processSettings ? getTokenSettings() : tokenSettings)
            settings->setText (tokenSettingId, service.authInfo->saveToText());
    };
    // A service no reference holds could not be kept alive by the exchange: it trades here.
    if (getReferenceCount() == 0)
    {
        authInfo->exchangeCode (code);
        store (*this);
        return;
    }
    // The exchange's thread holds the service until its end is told on the message thread, where the
    // reference is let go as kept services always are.
    auto exchange = std::make_shared<BackgroundExchange>();
    exchange->service = core::Ref<Service> (this);
    exchange->store = store;
    runningExchanges.push_back (exchange);
    backgroundExchanges.fetch_add (1);
    exchange->thread = std::thread (
        [held = exchange.get(), told = std::weak_ptr<BackgroundExchange> (exchange), code]
        {
            // The list keeps the exchange until its thread is joined.
            {
                const ScopedRequestStop stoppable (held->stop);
                held->service->authInfo->exchangeCode (code);
            }
            held->cutShort = held->stop.load();
            juce::MessageManager::callAsync (
                [told]
                {
                    if (const auto ended = told.lock())
                        tellExchangeEnd (ended);
                });
        });
}

void Service::endBackgroundExchanges()
{
    const auto running = runningExchanges;
    for (const auto& exchange : running)
        exchange->stop = true;
    for (const auto& exchange : running)
        tellExchangeEnd (exchange);
}

int Service::getBackgroundExchangeCount() noexcept
{
    return backgroundExchanges.load();
}

void Service::storeTokenDocument (int tokenSettingId)
{
    if (auto* settings = getTokenSettings(); settings != nullptr && authInfo != nullptr)
        settings->setText (tokenSettingId, authInfo->saveToText());
}

namespace
{
    /** Counts a login form as open (Service::noteLoginFormOpen) until it is closed or goes. */
    struct OpenLoginForm
    {
        explicit OpenLoginForm (const juce::String& name) : serviceName (name)
        {
            Service::noteLoginFormOpen (serviceName, true);
        }
        ~OpenLoginForm() { close(); }
        void close()
        {
            if (!std::exchange (closed, true))
                Service::noteLoginFormOpen (serviceName, false);
        }
        juce::String serviceName;
        bool closed = false;
        JUCE_DECLARE_NON_COPYABLE (OpenLoginForm)
    };
} // namespace

void Service::runLoginSteps (const std::function<std::unique_ptr<LoginForm>()>& makeForm, bool storeToken,
                             bool openBrowserAtOnce, int tokenSettingId, LoginDone done)
{
    if (!authInfo->isEmpty())
    {
        if (storeToken)
            storeTokenDocument (tokenSettingId);
        if (done)
            done (true);
        return;
    }

    // The window's callback keeps the service, and the count of open forms, until the window goes: when
    // it closes, or with the manager.
    auto open = std::make_shared<OpenLoginForm> (getName());
    LoginForm::show (makeForm(), openBrowserAtOnce,
                     [self = core::Ref<Service> (this), open, makeForm, storeToken, openBrowserAtOnce,
                      tokenSettingId, done] (int result)
                     {
                         open->close();
                         if (result <= 0)
                         {
                             if (done)
                                 done (false);
                             return;
                         }
                         // An expiring grant just made may need its refresh at once.
                         self->authInfo->getAccessToken (true);
                         self->runLoginSteps (makeForm, storeToken, openBrowserAtOnce, tokenSettingId, done);
                     });
}

void Service::runDetailsSteps (const std::function<std::unique_ptr<UploadDetailsForm>()>& makeForm,
                               int tokenSettingId, const std::function<void()>& upload,
                               const std::function<void()>& logOut)
{
    login (true, false,
           [self = core::Ref<Service> (this), makeForm, tokenSettingId, upload, logOut] (bool loggedIn)
           {
               if (!loggedIn)
                   return;
               self->storeTokenDocument (tokenSettingId);
               UploadDetailsForm::show (makeForm(),
                                        [self, makeForm, tokenSettingId, upload, logOut] (int result)
                                        {
                                            if (result == -2)
                                            {
                                                if (logOut)
                                                    logOut();
                                                else
                                                    self->logout();
                                                self->runDetailsSteps (makeForm, tokenSettingId, upload,
                                                                       logOut);
                                            }
                                            else if (result > 0)
                                            {
                                                upload();
                                            }
                                        });
           });
}

bool Service::handleCodeCallback (const juce::URL& url, const juce::String& servicePath, int tokenSettingId)
{
    const auto index = url.getParameterNames().indexOf ("code");
    if (index < 0 || url.getParameterValues()[index].isEmpty())
        return false;
    return handleServiceAuthCallback (url, servicePath, "code", tokenSettingId, getTokenSettings());
}

void Service::presentUploadResult (ServiceInfos& infos, const UploadResult& result,
                                   const task::Task* finished, bool show, const std::function<void()>& finish)
{
    // The manager's end pool keeps the dialog (it holds this service) until its window closes or the
    // manager goes: shutting the manager down takes a dialog still up down with it, and nothing of a modal
    // loop is left to return.
    auto* manager = ServiceManager::getInstance();
    UploadResultDialog* dialog = nullptr;
    if (manager != nullptr)
    {
        auto made = std::make_unique<UploadResultDialog> (core::Ref<Service> (this), infos, result);
        auto* shown = made.get();
        if (manager->setTaskResultDialog (finished, std::move (made)))
            dialog = shown;
    }
    finish();
    if (dialog != nullptr && show)
    {
        dialog->setLookAndFeel (infos.accentLookAndFeel.get());
        dialog->showInWindow();
    }
}

bool Service::deliverCodeToLoginForm (const juce::String&)
{
    return false;
}

} // namespace remote_media
