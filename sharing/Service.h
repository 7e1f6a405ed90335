#pragma once

#include "sharing/AuthInfo.h"
#include "sharing/RemoteTrack.h"
#include "sharing/Slide.h"
#include "sharing/WebRequests.h"

#include "foundation/core/RefCounted.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <memory>

namespace task
{
class Task;
} // namespace task

namespace remote_media
{

class LoginForm;
class RemoteSettings;
class ServiceInfos;
class ServiceTask;
class UploadDetailsForm;

/** What is uploaded and how. Services append their own fields in derived details. Plain value. */
class UploadDetails
{
public:
    virtual ~UploadDetails() = default;

    /** The file to send, and the file it was made from: when they differ the recipe first transcodes the
        source into the file. */
    juce::String filePath, sourceFilePath;
    juce::String title, description;
    /** May be null. */
    juce::Image artwork;
    /** Send the program's default artwork instead of the artwork. */
    bool useDefaultArtwork = false;
    /** Open the progress window when the upload starts. */
    bool showProgress = false;
    /** Open the result dialog when the upload ends. */
    bool showResult = false;
    /** Seconds of the end card appended to a video made from the slides. */
    int endCardSeconds = 0;
    /** The user's tags, and those the program adds (the maker's and the product's names). */
    juce::StringArray tags, extraTags;
    /** The pictures a video is made from for an audio file. */
    juce::Array<transcode::Slide> slides;
    /** At most this many tags, extra ones included; -1 for no limit. */
    int maxTags = -1;
};

/** The parsed reply of an upload. Services fill it from their replies in derived results. Plain value. */
class UploadResult
{
public:
    /** A result that failed unless success is set. */
    explicit UploadResult (bool success = false) : failed (!success) {}
    virtual ~UploadResult() = default;

    /** Reads the service's reply; nothing here. */
    virtual void parseReply (const juce::String& reply);

    /** The one failed result of the program. */
    static const UploadResult& getFailedResult();

    bool failed = true;
    juce::String message, code, id, unusedText, thumbnailUrl, secondUnusedText;
    juce::Image thumbnail;
    /** Button label to address ("View", "Watch", "Edit"); keys ignore case. */
    juce::StringPairArray links{true};
};

/** A web service that takes uploads and may serve remote tracks. Concrete services fill the accepted
    extensions and the token holder in their constructors. Shared through core::Ref; message thread unless
    said otherwise. */
class Service : public core::RefCounted
{
public:
    Service();
    /** Deletes the token holder. */
    ~Service() override;

    virtual juce::String getName() const { return {}; }
    virtual juce::Image getLogo() const { return {}; }
    virtual juce::Image getSecondaryLogo() const { return getLogo(); }
    virtual juce::Image getDarkIcon() const { return {}; }
    virtual juce::Image getLightIcon() const { return {}; }
    /** The kinds of media the service is for, as bits. */
    virtual int getKindMask() const { return 2; }
    virtual bool supportsRemoteTracks() const = 0;
    virtual bool supportsUpload() const = 0;

    /** Whether the text after the path's last "." (all of it without a dot) is an accepted extension,
        case ignored. Any thread. */
    virtual bool isFileSupported (const juce::String& path) const;
    /** "*." + extension + ";" for each accepted extension, in order; empty without any. Any thread. */
    virtual juce::String getFileWildcard() const;

    /** Runs the upload recipe; nothing here. The sharing pool's worker of the service. */
    virtual void performUpload (ServiceTask& task);

    virtual bool hasLogin() const { return false; }
    /** What a login tells once it has ended: whether the service is logged in. */
    using LoginDone = std::function<void (bool loggedIn)>;

    /** Logs in, storing the token when asked, and then tells `done` (when given) whether it is logged in:
        at once when it already was, else once its login window closes, never when the window is taken
        down with the service manager. Returns at once. */
    virtual void login (bool storeToken, bool openBrowserAtOnce, LoginDone done) = 0;
    virtual void logout() {}

    /** Gets ready to browse the path (a service whose paths need an account logs in); true here. */
    virtual bool prepareBrowse (const juce::String& path);
    /** A page of the tracks and folders under the path (a remote-track address or a web link); an empty
        list here. Blocks on the service's requests; not the message or audio thread. */
    virtual RemoteTrackList getRemoteTracks (const juce::String& path, bool wantFolders, bool wantTracks,
                                             const juce::String& query, int offset, int limit,
                                             RequestProgressCallback progressCallback, void* callbackContext);
    /** The web address that plays the remote track; the service may fill request headers for it. An empty
        address here. */
    virtual juce::URL getRemoteTrackURL (const juce::String& remoteTrackUrl, juce::String& extraHeaders);
    /** A stream of the remote track (the caller owns it) or null: the address of getRemoteTrackURL opened
        under retry policy 1. Blocks; not the message or audio thread. */
    virtual juce::InputStream* createRemoteTrackStream (const juce::String& remoteTrackUrl, int seekable,
                                                        int* statusCode);

    /** Takes an authorisation callback address meant for this service; false here. */
    virtual bool handleAuthCallback (const juce::URL& url);

    /** Starts the service's upload flow, whose windows (login, details) return at once and lead to the
        upload task; whether it started: the failed result here. */
    virtual UploadResult startUpload (const UploadDetails& details);

    /** Keeps the details and starts the upload flow; returns at once, with whether the flow started: an
        instance whose upload task still exists refuses with the shared failed result before any dialog.
        The flow's end (the upload's result, or a window closed) is the flow's own. */
    UploadResult upload (const UploadDetails& details);

    /** The title of the last details given to upload. */
    juce::String getUploadTitle() const { return uploadDetails.title; }
    const UploadDetails& getUploadDetails() const noexcept { return uploadDetails; }

    /** Starts an upload task for this instance on the sharing pool, unless one is already running, and
        opens its progress window when the upload's details ask. */
    void launchUploadTask();

    AuthInfo* getAuthInfo() const noexcept { return authInfo.get(); }
    const juce::StringArray& getAcceptedExtensions() const noexcept { return acceptedExtensions; }

    /** How long an opened authorize page waits for its code. */
    static constexpr int kLoginWindowMs = 10 * 60 * 1000;

    /** Marks the named service's login as waiting for a code: its authorize page was opened at the time
        (of juce::Time::getMillisecondCounter, now when not given). The code is taken once, within
        kLoginWindowMs. Any thread. */
    static void noteAuthorizePageOpened (const juce::String& serviceName);
    static void noteAuthorizePageOpened (const juce::String& serviceName, juce::uint32 openedAtMs);
    /** Marks the named service's login form as open or closed; while open, a code is taken once. Any
        thread. */
    static void noteLoginFormOpen (const juce::String& serviceName, bool open);
    /** Takes the named service's waiting login, true at most once per opened page or form. Any thread. */
    static bool claimPendingLogin (const juce::String& serviceName);

    /** Where the services keep their token documents: the process's token settings, unless tests gave
        others (null restores them). Message thread. */
    static RemoteSettings* getTokenSettings();
    static void useTokenSettings (RemoteSettings* settings);

protected:
    /** The redirect's authorisation code for the service: a URL of host "auth" and the service's path
        ("youtube/") carrying the parameter. Answers whether the URL was addressed to the service; the code
        is set only when the service's login waited for it (claimPendingLogin), else it stays empty and
        the URL is declined. */
    bool takeAuthorisationCode (const juce::URL& url, const juce::String& servicePath,
                                const juce::String& codeParameter, juce::String& code) const;

    /** What every service does with its callback: a code its waiting login takes goes to the login form
        when that takes it (deliverCodeToLoginForm), else is exchanged in the background
        (exchangeCodeInBackground). True when the URL was addressed to the service. */
    bool handleServiceAuthCallback (const juce::URL& url, const juce::String& servicePath,
                                    const juce::String& codeParameter, int tokenSettingId,
                                    RemoteSettings* tokenSettings);

    /** Trades the code on the token holder on a thread of its own, so that the message thread never waits
        for the token host, then on the message thread stores the token document in the settings (when
        given) under the id. The exchange keeps the service alive until then. Message thread. */
    void exchangeCodeInBackground (const juce::String& code, int tokenSettingId,
                                   RemoteSettings* tokenSettings);

    /** Writes the token holder's document to the token settings under the id; nothing without settings. */
    void storeTokenDocument (int tokenSettingId);

public:
    /** The codes being traded in the background (exchangeCodeInBackground) whose end the message thread
        has not yet been told: until then each keeps its service. Any thread. */
    static int getBackgroundExchangeCount() noexcept;

    /** For the quit: stops every code still being traded in the background (its requests end at once) and
        waits for their threads, then tells their ends here: a trade that had ended is stored, one the stop
        cut short is not. No exchange thread keeps a service afterwards. Message thread. */
    static void endBackgroundExchanges();

protected:
    /** The login steps of every service: while no token is held, shows a login form of the maker (opening
        the authorize page at once when asked); a form closed without a code ends them, not logged in.
        Logged in, stores the token document under the id when asked. Then tells `done` as login does. */
    void runLoginSteps (const std::function<std::unique_ptr<LoginForm>()>& makeForm, bool storeToken,
                        bool openBrowserAtOnce, int tokenSettingId, LoginDone done);

    /** The details steps of every service's upload flow: logs in (storing the token), stores the token,
        shows a details form of the maker; a form closed with "Logout" (−2) logs out (logOut, else logout)
        and asks again. `upload` is called once a form closes with "Ok" (1); nothing is called when the
        login or a form is closed otherwise, or its window goes with the manager. Returns at once. */
    void runDetailsSteps (const std::function<std::unique_ptr<UploadDetailsForm>()>& makeForm,
                          int tokenSettingId, const std::function<void()>& upload,
                          const std::function<void()>& logOut = {});

    /** The upload flow of a service with a details form: runDetailsSteps over `edited`, shown in a form of
        the type; on "Ok", unless another upload was started meanwhile (its task keeps its own details), the
        edited details become `uploaded` and a task of the type on the infos and the token is launched. The
        references are the service's own members, kept with it by the steps. Returns at once. */
    template <typename Form, typename Task, typename Infos, typename Token, typename Details>
    void runUploadSteps (Infos& infos, Token& token, std::shared_ptr<Details> edited, Details& uploaded,
                         std::unique_ptr<Task>& task, int tokenSettingId,
                         const std::function<void()>& logOut = {})
    {
        runDetailsSteps ([&infos, &token, edited]
                         { return std::make_unique<Form> (infos, edited.get(), &token); },
                         tokenSettingId,
                         [this, &infos, &token, edited, &uploaded, &task]
                         {
                             if (task != nullptr)
                                 return;
                             uploaded = *edited;
                             task = std::make_unique<Task> (infos, token);
                             launchUploadTask();
                         },
                         logOut);
    }

    /** handleServiceAuthCallback for a "code" parameter, declining a URL whose first "code" is empty. */
    bool handleCodeCallback (const juce::URL& url, const juce::String& servicePath, int tokenSettingId);

    /** Hands the result of the finished upload task to the service manager as its result dialog (in the
        service's look), calls `finish` (which deletes the upload task), then opens the dialog when asked,
        modal without a loop of its own: it returns at once, and the dialog (which keeps this service, and
        so the result, alive) goes once its window closes, with the manager, or with the next result of the
        same task. Message thread. */
    void presentUploadResult (ServiceInfos& infos, const UploadResult& result, const task::Task* finished,
                              bool show, const std::function<void()>& finish);

    /** Hands a code to the service's open login form; false when no login form is showing. */
    virtual bool deliverCodeToLoginForm (const juce::String& code);

    juce::StringArray acceptedExtensions;
    UploadDetails uploadDetails;
    std::unique_ptr<AuthInfo> authInfo;

private:
    JUCE_DECLARE_NON_COPYABLE (Service)
};

} // namespace remote_media
