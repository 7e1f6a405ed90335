/*
 * Follows an update check from the request to the user's answer, with a local HTTP server in place
 * of the real one. Starting a notifier posts a form from a thread; the XML reply is read by
 * UpdateReply, and a version not yet forgotten is offered in an alert whose answer opens the link,
 * stores the version in the settings or does nothing. AnsweringNotifier scripts that answer, while
 * ModalNotifier runs the real modal loop and whenOfferShown acts on the alert from inside it.
 * Settings and server are declared before the notifiers that use them, so they outlive them. The
 * LinkOpener tests run a replacement xdg-open.
 */
#include "program/LinkOpener.h"
#include "program/UpdateAlertWindow.h"
#include "program/UpdateNotifier.h"
#include "program/UpdateReply.h"

#include "settings/SettingsManager.h"
#include "settings/StringArrayPropertyValue.h"
#include "settings/tests/support/LoopbackHttpServer.h"

#include "foundation/tests/support/RunTool.h"
#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace update_notifier_test
{
using http_test_support::LoopbackHttpServer;

/** A settings manager with the forgotten-updates setting, or without it. */
struct Settings
{
    settings::SettingsManager manager;

    explicit Settings (bool withForgotten = true)
    {
        // Without the setting the notifier has no place to keep a forgotten version, which one
        // test relies on.
        if (withForgotten)
        {
            settings::Setting forgotten (program::UpdateNotifier::kForgottenUpdatesSettingId);
            forgotten.declare (
                "forgottenUpdatesVersion",
                settings::PropertyValue (settings::StringArrayPropertyValue (juce::StringArray{})));
            manager.addSetting (forgotten);
        }
    }

    juce::StringArray forgotten()
    {
        // The list pointer points into this copy, so the copy has to live until the items are
        // returned. A missing setting or a value of another type makes the cast null and gives an
        // empty list, just like a setting with nothing forgotten.
        const auto value = manager.getValueCopy (program::UpdateNotifier::kForgottenUpdatesSettingId);
        const auto* list = dynamic_cast<const settings::StringArrayPropertyValue*> (value.getCustom());
        return list != nullptr ? list->getItems() : juce::StringArray{};
    }
};

/** A notifier whose offer is answered by a scripted result and whose link opening is recorded. */
struct AnsweringNotifier : program::UpdateNotifier
{
    int offers = 0;
    int answer;
    juce::StringArray opened;

    AnsweringNotifier (settings::SettingsManager& s, const juce::String& address, int result)
        : program::UpdateNotifier (s, address), answer (result)
    {
        // Replaces the step that would show the alert and wait: the scripted answer goes back at
        // once and the count shows that an offer was made. The lambda holds this object's address,
        // so the notifier must not move.
        runOfferModally = [this] (juce::AlertWindow&)
        {
            ++offers;
            return answer;
        };
    }

    // Only records the link, so no browser starts during the tests.
    void openDownloadLink (const juce::String& link) override { opened.add (link); }
};

juce::String offerXml (const juce::String& version)
{
    // The description is form encoded, with a plus for a blank. The version goes in as it is, so
    // it must hold no character that XML treats specially.
    return "<reply><update><version>" + version +
           "</version><description>New+pads</description>"
           "<link>https://example.org/get</link></update></reply>";
}

LoopbackHttpServer::Script always (int status, const juce::String& body)
{
    // Status and body are captured by value because the server calls the script long after this
    // function has returned. The number of the request is ignored, so each attempt gets the same
    // answer.
    return [status, body] (int, const http_test_support::Request&)
    { return std::pair<int, juce::String> (status, body); };
}

int visibleAlerts (const juce::String& title)
{
    int found = 0;
    // Counts alerts by name among the desktop's components, whether or not they are showing; other
    // windows fail the cast and are passed over.
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            found += alert->getName() == title ? 1 : 0;
    return found;
}
} // namespace update_notifier_test

TEST (UpdateReply, TextsAreDecoded)
{
    struct Case
    {
        const char* text;
        juce::String decoded;
    };
    // Both plus and %20 give a blank, and %C3%A9 shows that the bytes are gathered before they are
    // read as UTF-8, since the two make one letter. A percent sign without two hex digits stays as
    // written, so 50%4 is unchanged, and %00 ends the text: end%00hidden gives end.
    const Case cases[] = {{"a+b%20c", "a b c"}, {"caf%C3%A9", juce::String::fromUTF8 ("caf\xc3\xa9")},
                          {"100%", "100%"},     {"50%4", "50%4"},
                          {"%zz!", "%zz!"},     {"end%00hidden", "end"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        EXPECT_EQ (program::UpdateReply::decode (c.text), c.decoded);
    }

    EXPECT_FALSE (program::UpdateReply::decode ("%FF%FE").isEmpty()); // invalid UTF-8 is read leniently
}

TEST (UpdateReply, BodiesAreReadOrRefused)
{
    EXPECT_TRUE (program::UpdateReply::fromBody ("").failed);
    EXPECT_TRUE (program::UpdateReply::fromBody ("<reply><unclosed>").failed);
    // The entity a stands for another entity, xa, which is not declared, so the text cannot be
    // resolved.
    EXPECT_TRUE (program::UpdateReply::fromBody ("<!DOCTYPE r [<!ENTITY a \"&xa;\">]><r>&a;</r>").failed);
    // This combines a repeated attribute with 60000 nested elements that are never closed. A
    // reader that goes one call deeper for each element could run out of stack before it refuses
    // the text.
    EXPECT_TRUE (
        program::UpdateReply::fromBody ("<r a=\"1\" a=\"2\">" + juce::String::repeatedString ("<n>", 60000))
            .failed);
    // Well formed, with 307200 characters of text, so the size alone must be what refuses it.
    EXPECT_TRUE (
        program::UpdateReply::fromBody ("<r>" + juce::String::repeatedString ("x", 300 * 1024) + "</r>")
            .failed);

    // The root is named r here and reply elsewhere, so its name does not matter. A version is
    // enough for an update; the missing description and link are left empty and do not make the
    // reply fail.
    const auto partial = program::UpdateReply::fromBody (
        "<r><update><version>2.0</version></update><message>Hi+there</message></r>");
    EXPECT_FALSE (partial.failed);
    EXPECT_TRUE (partial.updateAvailable);
    EXPECT_EQ (partial.version, "2.0");
    EXPECT_EQ (partial.description, "");
    EXPECT_EQ (partial.link, "");
    EXPECT_EQ (partial.message, "Hi there");
}

TEST (UpdateNotifier, OfferHeadings)
{
    // The first three parts stay as the version, and the 1 and 3 after them come out as Beta3.
    // Without those parts the stage is empty, which leaves the two blanks in the second heading.
    EXPECT_EQ (program::UpdateNotifier::offerHeading ("2.0.1.1.3"), "2.0.1 Beta3 (64bits) update available");
    EXPECT_EQ (program::UpdateNotifier::offerHeading ("1.5.0"), "1.5.0  (64bits) update available");
}

TEST (UpdateNotifier, EmptyIdOrVersionAsksNothing)
{
    update_notifier_test::Settings settings;
    update_notifier_test::LoopbackHttpServer server;
    program::UpdateNotifier notifier (settings.manager, server.address());
    notifier.start ("", "1.0");
    notifier.start ("SELKIRT", "");
    // Can be checked without waiting: a start that asked would show a running thread, or a counted
    // attempt if that thread had already ended.
    EXPECT_FALSE (notifier.isThreadRunning());
    EXPECT_EQ (notifier.getNumAttempts(), 0);
}

TEST (UpdateNotifier, OnePostWithTheFourFormValuesInOrder)
{
    update_notifier_test::Settings settings;
    // An empty reply is valid but holds no update and no texts, so nothing follows the one
    // request.
    update_notifier_test::LoopbackHttpServer server (update_notifier_test::always (200, "<reply/>"));
    update_notifier_test::AnsweringNotifier notifier (settings.manager, server.address(), 0);
    notifier.start ("SELKIRT", "1.4.10.3 (64bits)");

    ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == 1; }));
    const auto form = server.requests()[0].form();
    // The size is asserted first because the lines below index all four pairs. Order and spelling
    // are compared exactly, plateform included, and the version must arrive with its blank and
    // brackets intact.
    ASSERT_EQ (form.size(), 4u);
    EXPECT_EQ (form[0], (std::pair<juce::String, juce::String> ("action", "version")));
    EXPECT_EQ (form[1], (std::pair<juce::String, juce::String> ("applicationId", "SELKIRT")));
    EXPECT_EQ (form[2], (std::pair<juce::String, juce::String> ("version", "1.4.10.3 (64bits)")));
    EXPECT_EQ (form[3], (std::pair<juce::String, juce::String> ("plateform", "Linux")));
    EXPECT_EQ (server.requests()[0].method, "POST");
}

TEST (UpdateNotifier, AFailedAnswerIsAskedThreeTimesInAll)
{
    for (const int status : {500, 0})
    {
        SCOPED_TRACE (status);
        update_notifier_test::Settings settings;
        update_notifier_test::LoopbackHttpServer server (update_notifier_test::always (status, ""));
        update_notifier_test::AnsweringNotifier notifier (settings.manager, server.address(), 0);
        notifier.start ("SELKIRT", "1.0");
        // Both conditions are needed: the third attempt may be counted while its thread is still
        // waiting for the answer.
        ASSERT_TRUE (testing_support::waitUntil (
            [&] { return notifier.getNumAttempts() == 3 && !notifier.isThreadRunning(); }));
        // Leaves time for a late offer or a fourth attempt, which the checks below would then see.
        testing_support::drainMessages (std::chrono::milliseconds (100));
        EXPECT_EQ (notifier.getNumAttempts(), 3);
        EXPECT_EQ (notifier.offers, 0);
    }
}

TEST (UpdateNotifier, ForgettingAVersionHidesItsOfferButNotANewerOne)
{
    update_notifier_test::Settings settings;
    juce::String offered = "2.0.1";
    // The script reads offered by reference at each request, so changing the variable later
    // changes what the same server answers. It is changed only after the earlier notifier is gone.
    update_notifier_test::LoopbackHttpServer server (
        [&offered] (int, const http_test_support::Request&)
        { return std::pair<int, juce::String> (200, update_notifier_test::offerXml (offered)); });

    {
        update_notifier_test::AnsweringNotifier notifier (settings.manager, server.address(),
                                                          program::UpdateAlertWindow::forget);
        notifier.start ("SELKIRT", "1.0");
        ASSERT_TRUE (testing_support::waitUntil ([&] { return notifier.offers == 1; }));
    }
    // An entry is the application id directly followed by the version, so the same version of
    // another program is not hidden.
    EXPECT_EQ (settings.forgotten(), juce::StringArray{"SELKIRT2.0.1"});

    {
        update_notifier_test::AnsweringNotifier notifier (settings.manager, server.address(),
                                                          program::UpdateAlertWindow::download);
        notifier.start ("SELKIRT", "1.0");
        // Asked after start, because only start is given the application id that the stored entry
        // begins with.
        EXPECT_TRUE (notifier.isForgotten ("2.0.1"));
        // The count covers both notifiers, one request each. The second one therefore still asks
        // the server, and only the offer is held back.
        ASSERT_TRUE (
            testing_support::waitUntil ([&] { return server.count() == 2 && !notifier.isThreadRunning(); }));
        testing_support::drainMessages (std::chrono::milliseconds (100));
        EXPECT_EQ (notifier.offers, 0);
    }

    // 2.0.1 is still in the settings, but its entry does not match this version, so the offer
    // comes up again.
    offered = "2.0.2";
    update_notifier_test::AnsweringNotifier notifier (settings.manager, server.address(),
                                                      program::UpdateAlertWindow::download);
    notifier.start ("SELKIRT", "1.0");
    ASSERT_TRUE (testing_support::waitUntil ([&] { return notifier.offers == 1; }));
    EXPECT_EQ (notifier.opened, juce::StringArray{"https://example.org/get"});
}

TEST (UpdateNotifier, ADismissedOfferIsLaterAndWithoutTheSettingNothingIsForgotten)
{
    update_notifier_test::Settings settings (false);
    update_notifier_test::LoopbackHttpServer server (
        update_notifier_test::always (200, update_notifier_test::offerXml ("3.0")));

    // Each round ends with nothing stored, for different reasons: dismissing stores nothing, and
    // forgetting finds no setting to store into. The second round's offer also shows that the
    // first left no trace.
    for (const int result :
         {int (program::UpdateAlertWindow::dismissed), int (program::UpdateAlertWindow::forget)})
    {
        update_notifier_test::AnsweringNotifier notifier (settings.manager, server.address(), result);
        notifier.start ("SELKIRT", "1.0");
        ASSERT_TRUE (testing_support::waitUntil ([&] { return notifier.offers == 1; }));
        EXPECT_TRUE (notifier.opened.isEmpty());
        EXPECT_FALSE (notifier.isForgotten ("3.0"));
    }
}

TEST (UpdateNotifier, ErrorAndInformationTextsAreShown)
{
    update_notifier_test::Settings settings;
    // Cuts the opening tag off the offer and puts the rest behind the error and the message, so
    // that one reply element holds all three.
    update_notifier_test::LoopbackHttpServer server (update_notifier_test::always (
        200, "<reply><error>Bad+key</error><message>Hello</message>" +
                 update_notifier_test::offerXml ("4.0").fromFirstOccurrenceOf ("<reply>", false, false)));
    update_notifier_test::AnsweringNotifier notifier (settings.manager, server.address(),
                                                      program::UpdateAlertWindow::later);
    notifier.start ("SELKIRT", "1.0");

    EXPECT_TRUE (testing_support::waitUntil (
        []
        {
            return update_notifier_test::visibleAlerts ("Error") == 1 &&
                   update_notifier_test::visibleAlerts ("Information") == 1;
        }));
    // An error text in the reply does not suppress the offer that came with it.
    EXPECT_EQ (notifier.offers, 1);

    // Goes backwards because an alert that leaves the desktop shifts the index of those after it.
    // They are closed so that later tests find no alert of this one.
    for (int i = juce::Desktop::getInstance().getNumComponents(); --i >= 0;)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            alert->exitModalState (0);
    // Lets the closing of the alerts finish, as part of it runs from the message loop.
    testing_support::drainMessages (std::chrono::milliseconds (20));
}

TEST (LinkOpener, OnlyWebLinksReachXdgOpenAsOneArgument)
{
    const testing_support::StandInTools tools;
    const auto record = tools.file ("args.txt");
    // Writes each argument in brackets on a line of its own. A link split at its blank would give
    // two lines.
    tools.add ("xdg-open",
               "for a in \"$@\"; do printf '[%s]\\n' \"$a\" >> '" + record.getFullPathName() + "'; done");

    // The blank and the $(...) would be split or run by a shell. Finding them unchanged in the
    // record shows that the link went to the tool directly.
    EXPECT_TRUE (program::openWebLink ("https://example.org/a?b=$(touch /tmp/x)"));
    EXPECT_FALSE (program::openWebLink ("file:///bin/sh"));
    EXPECT_FALSE (program::openWebLink ("javascript:alert(1)"));

    // The shell makes the file before printf writes into it: wait for the whole line.
    EXPECT_TRUE (testing_support::waitUntil ([&] { return record.loadFileAsString().endsWithChar ('\n'); }));
    EXPECT_EQ (record.loadFileAsString(), "[https://example.org/a?b=$(touch /tmp/x)]\n");
}

// An ended child stays a zombie until its parent waits for it, so without this each opened link
// would leave one behind.
TEST (LinkOpener, TheOpenerIsReapedOnceItEnds)
{
    EXPECT_TRUE (testing_support::startedToolIsReaped (
        "xdg-open", [] { return program::openWebLink ("https://example.org/"); }))
        << "the opener did not run, or is left as a zombie";
}

namespace update_notifier_test
{
/** Records the opened link; the offer runs in the real modal loop. */
struct ModalNotifier : program::UpdateNotifier
{
    juce::StringArray opened;
    using program::UpdateNotifier::UpdateNotifier;
    void openDownloadLink (const juce::String& link) override { opened.add (link); }
};

/** The offer alert on the desktop, or null. */
program::UpdateAlertWindow* shownOffer()
{
    for (int i = 0; i < juce::Desktop::getInstance().getNumComponents(); ++i)
        if (auto* alert =
                dynamic_cast<program::UpdateAlertWindow*> (juce::Desktop::getInstance().getComponent (i)))
            return alert;
    return nullptr;
}

/** Acts on the offer alert as soon as it is up (checked from the message loop). */
void whenOfferShown (std::function<void (program::UpdateAlertWindow&)> act)
{
    // Each check is a message of its own that posts the next one. The modal loop serves the same
    // queue, so the action can run while the notifier is still waiting for its answer. The checks
    // go on until an offer appears, so whatever the action refers to has to live that long.
    juce::MessageManager::callAsync (
        [act]
        {
            if (auto* alert = shownOffer())
                act (*alert);
            else
                whenOfferShown (act);
        });
}
} // namespace update_notifier_test

TEST (UpdateNotifier, TheModalOfferAnswersReturnWithDownloadAndEscapeWithLater)
{
    update_notifier_test::Settings settings;
    update_notifier_test::LoopbackHttpServer server (
        update_notifier_test::always (200, update_notifier_test::offerXml ("5.0")));

    for (const int key : {int (juce::KeyPress::returnKey), int (juce::KeyPress::escapeKey)})
    {
        SCOPED_TRACE (key);
        // The server is shared by both rounds and keeps counting, so each round waits for one
        // request more than before: 1, then 2.
        const auto before = server.count();
        update_notifier_test::ModalNotifier notifier (settings.manager, server.address());
        // Queued before start, since the test itself is held in the modal loop once the offer is
        // up. The cast reaches keyPressed through the base class, where it is public; being
        // virtual, it still runs the alert's own version.
        update_notifier_test::whenOfferShown (
            [key] (program::UpdateAlertWindow& alert)
            { static_cast<juce::Component&> (alert).keyPressed (juce::KeyPress (key)); });
        notifier.start ("SELKIRT", "1.0");
        ASSERT_TRUE (testing_support::waitUntil ([&] { return server.count() == before + 1; }));
        // The request is counted before its answer is read, so the offer, the key press and the
        // end of the modal loop still have to happen.
        testing_support::drainMessages (std::chrono::milliseconds (300));
        EXPECT_EQ (notifier.opened.size(), key == juce::KeyPress::returnKey ? 1 : 0);
        EXPECT_TRUE (settings.forgotten().isEmpty());
    }
}

TEST (UpdateNotifier, AnOfferWhoseModalRunIsCancelledCountsAsLater)
{
    update_notifier_test::Settings settings;
    update_notifier_test::LoopbackHttpServer server (
        update_notifier_test::always (200, update_notifier_test::offerXml ("5.0")));
    update_notifier_test::ModalNotifier notifier (settings.manager, server.address());
    bool cancelled = false;
    update_notifier_test::whenOfferShown (
        [&cancelled] (program::UpdateAlertWindow& alert)
        {
            alert.exitModalState (0); // what quitting the program does to a modal loop
            cancelled = true;
        });
    notifier.start ("SELKIRT", "1.0");
    // The flag is set while the modal loop is still running; the drain below lets it return and
    // the notifier deal with the result.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return cancelled; }));
    testing_support::drainMessages (std::chrono::milliseconds (100));
    EXPECT_TRUE (notifier.opened.isEmpty());
    EXPECT_TRUE (settings.forgotten().isEmpty());
}

// A host deletes the plug-in's program, and with it the notifier, whenever it likes, also while the offer is
// up: the offer goes with the notifier, and no answer reaches the notifier that is gone.
TEST (UpdateNotifier, ANotifierDeletedWhileItsOfferIsUpTakesTheOfferDown)
{
    update_notifier_test::Settings settings;
    update_notifier_test::LoopbackHttpServer server (
        update_notifier_test::always (200, update_notifier_test::offerXml ("5.0")));
    // Held by pointer so that it can be destroyed in the middle of its own offer.
    auto notifier =
        std::make_unique<update_notifier_test::ModalNotifier> (settings.manager, server.address());
    bool deleted = false, leftUp = false;
    update_notifier_test::whenOfferShown (
        [&] (program::UpdateAlertWindow&)
        {
            // This runs from the modal loop that the notifier started, so its own call is still on
            // the stack when it is destroyed. The alert passed in goes with it and must not be
            // used afterwards, which is why the search below starts afresh.
            notifier.reset();
            deleted = true;
            // An offer left up waits for its answer: "Later" ends its wait.
            if (auto* left = update_notifier_test::shownOffer())
            {
                leftUp = true;
                static_cast<juce::Component*> (left)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
            }
        });
    notifier->start ("SELKIRT", "1.0");
    // From here on the notifier may be gone, so only the flags and the desktop are looked at.
    ASSERT_TRUE (testing_support::waitUntil ([&] { return deleted; }));
    testing_support::drainMessages();
    // Needed beside the next check: an offer that was left up has been closed by the escape key,
    // and the desktop alone would no longer show it.
    EXPECT_FALSE (leftUp);
    EXPECT_EQ (update_notifier_test::shownOffer(), nullptr);
    EXPECT_TRUE (settings.forgotten().isEmpty());
}
