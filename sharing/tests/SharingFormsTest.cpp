#include "sharing/LoginForm.h"
#include "sharing/UploadDetailsForm.h"
#include "sharing/UploadTask.h"
#include "sharing/tests/support/FormTestSupport.h"
#include "sharing/tests/support/StallingServer.h"
#include "sharing/tests/support/TestServices.h"

#include "librarywindows/tests/support/PackDialogTestSupport.h"
#include "foundation/tests/support/PendingChooser.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace sharing_forms_test
{

using namespace sharing_form_testing;
using remote_media::LoginForm;
using remote_media::UploadDetailsForm;
using testing_support::waitUntil;

/** The reference plain form: privacy "Public" (1) or "Private" (any other id). */
struct PlainForm : UploadDetailsForm
{
    PlainForm (FormInfos& i, remote_media::UploadDetails* d, FormToken* t)
        : UploadDetailsForm (i, d, t, Kind{false, false, true, {"Public", "Private"}})
    {
    }
    void privacyChanged (int id) override { privacy = id == 1 ? "public" : "private"; }
    juce::String privacy;
};

/** An artwork form with the account picture and no privacy box. */
struct ArtworkForm : UploadDetailsForm
{
    ArtworkForm (FormInfos& i, remote_media::UploadDetails* d, FormToken* t)
        : UploadDetailsForm (i, d, t, Kind{true, true, true, {}})
    {
    }
};

juce::Rectangle<int> boundsOf (juce::Component& form, const juce::String& name)
{
    auto* child = named<juce::Component> (form, name);
    return child != nullptr ? child->getBounds() : juce::Rectangle<int>();
}

/** A Dailymotion login form of the token. */
std::unique_ptr<LoginForm> loginFormOf (FormInfos& infos, FormToken& token)
{
    return std::make_unique<LoginForm> (infos, &token, "Dailymotion", "dailymotionLogo");
}

/** Shows the form in its window, the steps handed the form shown, and `whenClosed` the closed form before
    it goes; the result its window told. */
int showLogin (std::unique_ptr<LoginForm> made, bool autoConnect,
               const std::vector<std::function<void (LoginForm&)>>& actions,
               const std::function<void (LoginForm&)>& whenClosed = {})
{
    LoginForm* form = nullptr;
    std::vector<Step> steps;
    for (const auto& action : actions)
        steps.emplace_back ([&form, action] { action (*form); });
    return runUntilTold ([&] (auto told) { form = LoginForm::show (std::move (made), autoConnect, told); },
                         std::move (steps),
                         [&form, whenClosed]
                         {
                             if (whenClosed)
                                 whenClosed (*form);
                         });
}

// Shown with autoConnect, the login form opens the authorize page before its window and shows the code
// editor beside "Ok"; a code accepted fills the editor, is exchanged and closes the window with 1.
TEST (SharingFormsTest, AnAutoConnectedLoginTakesACodeAndClosesWithOne)
{
    FormInfos infos;
    FormToken token;
    // Declared after what the forms use: the forms go with it.
    const sharing_test_services::ScopedTestManager keepsTheWindows{0};
    auto made = loginFormOf (infos, token);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 298, 296), made->getLocalBounds());
    EXPECT_EQ (juce::Rectangle<int> (20, 199, 258, 50), boundsOf (*made, "Connect to Dailymotion"));
    bool editorShown = false, modalWhileUp = false;
    const int result =
        showLogin (std::move (made), true,
                   {[&] (LoginForm& shown)
                    {
                        modalWhileUp = modalForm<LoginForm>() == &shown;
                        editorShown = named<juce::TextEditor> (shown, "Auth Code")->isVisible();
                        shown.acceptCode ("abc");
                    }},
                   [] (LoginForm& closed)
                   {
                       closed.setSize (298, 296);
                       EXPECT_EQ (juce::Rectangle<int> (20, 199, 208, 50), boundsOf (closed, "Auth Code"));
                       EXPECT_EQ (juce::Rectangle<int> (238, 199, 40, 50), boundsOf (closed, "Ok"));
                       EXPECT_EQ (juce::Rectangle<int> (20, 274, 258, 30), boundsOf (closed, "Cancel"));
                       EXPECT_EQ ("abc", named<juce::TextEditor> (closed, "Auth Code")->getText());
                       EXPECT_EQ ("abc", closed.getCode());
                   });
    EXPECT_EQ (1, result);
    EXPECT_TRUE (modalWhileUp);
    EXPECT_EQ (nullptr, juce::Component::getCurrentlyModalComponent()) << "the window closed";
    EXPECT_EQ (1, token.pagesOpened);
    EXPECT_FALSE (token.modalWhenOpened) << "the page opens before the window";
    EXPECT_TRUE (editorShown);
    EXPECT_EQ (juce::StringArray ({"abc"}), token.codes);
}

// The code is traded on a thread of its own: until the token host answers, the window stays open with
// "Ok" inert, and it closes with 1 once the answer is in.
TEST (SharingFormsTest, TheLoginStaysOpenUntilTheCodeIsTraded)
{
    FormInfos infos;
    FormToken token;
    juce::WaitableEvent answer;
    token.hold = &answer;
    // Declared after what the forms use: the forms go with it.
    const sharing_test_services::ScopedTestManager keepsTheWindows{0};
    bool openMeanwhile = false, okInert = false;
    const int result = showLogin (loginFormOf (infos, token), true,
                                  {[&] (LoginForm& form) { form.acceptCode ("abc"); },
                                   [&] (LoginForm& form)
                                   {
                                       openMeanwhile =
                                           juce::Component::getCurrentlyModalComponent() != nullptr;
                                       okInert = !named<juce::Button> (form, "Ok")->isEnabled();
                                       answer.signal();
                                   }});
    EXPECT_EQ (1, result);
    EXPECT_TRUE (openMeanwhile);
    EXPECT_TRUE (okInert);
    EXPECT_EQ (juce::StringArray ({"abc"}), token.codes);
}

// A form closed while its code is still being traded with a token host that stalls (its window closed, or
// every modal window cancelled as at the program's quit) ends the trade's request at once when it goes
// with the manager that keeps it, rather than waiting out the request limits.
TEST (SharingFormsTest, ClosingTheLoginEndsATradeWithAHostThatStalls)
{
    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"window closed", [] { closeModal (0); }},
        {"quit", [] { juce::ModalComponentManager::getInstance()->cancelAllModalComponents(); }}};
    for (const auto& [name, close] : closings)
    {
        SCOPED_TRACE (name);
        sharing_stalling::StallingServer host (sharing_stalling::StallingServer::Mode::stallAfterHeaders);
        ASSERT_TRUE (host.isRunning());
        auto manager =
            std::make_unique<sharing_test_services::ScopedTestManager> (std::initializer_list<int>{0});
        FormInfos infos;
        FormToken token;
        token.host = host.url ("token");
        LoginForm* form = nullptr;
        const int result = runUntilTold (
            [&] (auto told) { form = LoginForm::show (loginFormOf (infos, token), true, told); },
            {[&] { form->acceptCode ("abc"); }, Step ([&] { return host.isStalling(); }, close)});
        EXPECT_EQ (0, result);
        {
            const testing_support::HangGuard guard (30);
            manager.reset();
        }
        EXPECT_TRUE (testing_support::waitUntil ([&] { return host.sawCloseWhileStalling(); }))
            << "the trade's request ended with the form";
    }
}

// Return on a focused "Ok" clicks it once; Cancel closes with −1 and the window's close with 0.
TEST (SharingFormsTest, LoginButtonsAnswerReturnAndCloseWithTheirResults)
{
    FormInfos infos;
    FormToken token;
    // Declared after what the forms use: the forms go with it.
    const sharing_test_services::ScopedTestManager keepsTheWindows{0};
    EXPECT_EQ (1, showLogin (loginFormOf (infos, token), true,
                             {[&] (LoginForm& form)
                              {
                                  auto* ok = named<remote_media::TraversableTextButton> (form, "Ok");
                                  ok->grabKeyboardFocus();
                                  ok->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                              }}));
    EXPECT_EQ (1, token.codes.size());
    EXPECT_EQ (-1, showLogin (loginFormOf (infos, token), false, {[&] (LoginForm& form) {
                                  named<juce::Button> (form, "Cancel")->triggerClick();
                              }}));
    EXPECT_EQ (0, showLogin (loginFormOf (infos, token), false, {[] (LoginForm&) { closeModal (0); }}));
}

// The plain form's layout, its untouched privacy, and Tab and Shift+Tab moving between its editors.
TEST (SharingFormsTest, ThePlainDetailsFormLaysOutAndTraverses)
{
    FormInfos infos;
    FormToken token;
    token.userName = "Kim";
    remote_media::UploadDetails details;
    details.title = "T";
    PlainForm form (infos, &details, &token);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 298, 572), form.getLocalBounds());
    EXPECT_EQ (juce::Rectangle<int> (20, 286, 258, 182), boundsOf (form, "description"));
    EXPECT_EQ (juce::Rectangle<int> (20, 480, 258, 14), boundsOf (form, "privacy"));
    EXPECT_EQ (juce::Rectangle<int> (20, 514, 119, 30), boundsOf (form, "Ok"));
    EXPECT_EQ (juce::Rectangle<int> (159, 514, 119, 30), boundsOf (form, "Cancel"));
    EXPECT_EQ ("Kim", named<juce::Label> (form, "username")->getText());
    ASSERT_TRUE (waitUntil ([&] { return form.privacy == "public"; }));

    pack_dialog_testing::ShownInWindow shown (form);
    auto* title = named<juce::TextEditor> (form, "title");
    auto* tags = named<juce::TextEditor> (form, "tags");
    title->grabKeyboardFocus();
    ASSERT_TRUE (waitUntil ([&] { return title->hasKeyboardFocus (true); }));
    title->keyPressed (juce::KeyPress (juce::KeyPress::tabKey));
    EXPECT_TRUE (tags->hasKeyboardFocus (true));
    tags->keyPressed (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0));
    EXPECT_TRUE (title->hasKeyboardFocus (true));
    EXPECT_EQ ("T", title->getText());
}

// Typed tags beyond the limit less the extra tags are cut, in the editor too; without a limit none are.
TEST (SharingFormsTest, TagsBeyondTheLimitAreCut)
{
    FormInfos infos;
    for (const auto& [limit, kept] : {std::pair{5, "a,b,c"}, {-1, "a,b,c,d"}})
    {
        remote_media::UploadDetails details;
        details.maxTags = limit;
        details.extraTags = {"x", "y"};
        PlainForm form (infos, &details, nullptr);
        auto* tags = named<juce::TextEditor> (form, "tags");
        tags->setText ("a,b,c,d", true);
        ASSERT_TRUE (waitUntil ([&] { return details.tags.size() > 0; }));
        EXPECT_EQ (kept, tags->getText());
        EXPECT_EQ (kept, details.tags.joinIntoString (","));
    }
}

// An artwork form with an empty title outlines it in red and keeps "Ok" inert; one character restores
// both.
TEST (SharingFormsTest, AnArtworkFormNeedsATitle)
{
    FormInfos infos;
    remote_media::UploadDetails details;
    auto made = std::make_unique<ArtworkForm> (infos, &details, nullptr);
    auto& form = *made;
    auto* title = named<juce::TextEditor> (form, "title");
    title->setText ("x", true);
    ASSERT_TRUE (waitUntil ([&] { return details.title == "x"; }));
    title->setText ({}, true);
    ASSERT_TRUE (waitUntil ([&] { return details.title.isEmpty(); }));
    EXPECT_EQ (juce::Colour (0xffff0000), title->findColour (juce::TextEditor::outlineColourId));
    EXPECT_EQ (juce::Colour (0xffff0000), title->findColour (juce::TextEditor::focusedOutlineColourId));

    bool stayedOpen = false;
    // Declared after what the form uses: the form goes with it.
    const sharing_test_services::ScopedTestManager keepsTheWindow{0};
    const int result = runUntilTold (
        [&] (auto told) { UploadDetailsForm::show (std::move (made), told); },
        {[&] { named<juce::Button> (form, "Ok")->triggerClick(); },
         [&]
         {
             stayedOpen = form.isShowing();
             title->setText ("N", true);
         },
         [&] { named<juce::Button> (form, "Ok")->triggerClick(); }, [] { closeModal (0); }},
        [&]
        {
            EXPECT_EQ (juce::Colour (0xffeaeaea), title->findColour (juce::TextEditor::outlineColourId));
            EXPECT_EQ (juce::Colour (infos.accentColour),
                       title->findColour (juce::TextEditor::focusedOutlineColourId));
        });
    EXPECT_TRUE (stayedOpen);
    EXPECT_EQ (1, result);
}

// The default artwork shows at 60 × 60 with "add" hidden, "remove" clears it; a chosen 300 × 200 picture
// becomes its 200 × 200 centre, and an unreadable file leaves no artwork with "add" shown.
TEST (SharingFormsTest, TheArtworkBlockFollowsTheDetails)
{
    FormInfos infos;
    remote_media::UploadDetails details;
    details.title = "T";
    details.useDefaultArtwork = true;
    ArtworkForm form (infos, &details, nullptr);
    auto* preview = named<juce::ImageComponent> (form, "trackImage");
    auto* add = named<juce::Button> (form, "add");
    auto* remove = named<juce::Button> (form, "remove");
    EXPECT_EQ (60, preview->getImage().getWidth());
    EXPECT_EQ (60, preview->getImage().getHeight());
    EXPECT_FALSE (add->isVisible());

    remove->triggerClick();
    ASSERT_TRUE (waitUntil ([&] { return add->isVisible(); }));
    EXPECT_FALSE (details.useDefaultArtwork);
    EXPECT_TRUE (preview->getImage().isNull());

    testing_support::TempDirectory folder;
    const auto picture = folder.file ("wide.png");
    {
        juce::Image wide (juce::Image::ARGB, 300, 200, true);
        juce::FileOutputStream out (picture);
        juce::PNGImageFormat().writeImageToStream (wide, out);
    }
    const auto unreadable = folder.file ("broken.png");
    unreadable.replaceWithText ("no picture");
    juce::File chosen = picture;
    UploadDetailsForm::chooseArtworkFile = [&] { return chosen; };
    add->triggerClick();
    ASSERT_TRUE (waitUntil ([&] { return details.artwork.isValid(); }));
    EXPECT_EQ (200, details.artwork.getWidth());
    EXPECT_EQ (200, details.artwork.getHeight());
    EXPECT_FALSE (add->isVisible());

    remove->triggerClick();
    ASSERT_TRUE (waitUntil ([&] { return add->isVisible(); }));
    chosen = unreadable;
    add->triggerClick();
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_TRUE (details.artwork.isNull());
    EXPECT_TRUE (add->isVisible());
    UploadDetailsForm::chooseArtworkFile = nullptr;
}

TEST (SharingFormsTest, TheArtworkChooserOpensWithoutALoopOfItsOwnAndGoesWithTheForm)
{
    // Without a replacement the form opens the native chooser, which returns at once; a plug-in's host
    // may delete the form while it is up, and then no answer comes back into it.
    testing_support::TempDirectory folder;
    const auto picture = testing_support::writeBlankPicture (folder.file ("wide.png"), 300, 200);
    struct Case
    {
        const char* name;
        juce::File chosen;
        bool deleted;
        bool artworkTaken;
    };
    const Case cases[] = {
        {"chosen", picture, false, true}, {"cancelled", {}, false, false}, {"deleted", picture, true, false}};
    auto* modal = juce::ModalComponentManager::getInstance();
    ASSERT_EQ (UploadDetailsForm::chooseArtworkFile, nullptr);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        FormInfos infos;
        remote_media::UploadDetails details;
        details.title = "T";
        auto form = std::make_unique<ArtworkForm> (infos, &details, nullptr);
        named<juce::Button> (*form, "add")->triggerClick();
        ASSERT_TRUE (waitUntil ([] { return testing_support::pendingChooserBox() != nullptr; }));
        EXPECT_EQ (testing_support::pendingChooserBox()->getName(), "Choose file");

        if (c.deleted)
        {
            form.reset();
            EXPECT_FALSE (testing_support::answerPendingChooser (c.chosen)) << "the chooser went with it";
        }
        else
            ASSERT_TRUE (testing_support::answerPendingChooser (c.chosen));
        EXPECT_TRUE (waitUntil ([modal] { return modal->getNumModalComponents() == 0; }));
        testing_support::drainMessages (std::chrono::milliseconds (50));
        EXPECT_EQ (details.artwork.isValid(), c.artworkTaken);
        if (c.artworkTaken)
        {
            EXPECT_EQ (details.artwork.getWidth(), 200);
            EXPECT_FALSE (details.useDefaultArtwork);
        }
    }
}

} // namespace sharing_forms_test
