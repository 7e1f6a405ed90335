#include "sharing/ModalDialogs.h"
#include "sharing/UploadProgress.h"
#include "sharing/UploadResultDialog.h"
#include "sharing/tests/support/FormTestSupport.h"
#include "sharing/tests/support/TestServices.h"

#include "foundation/tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace sharing_upload_dialogs_test
{

using namespace sharing_test_services;
using namespace sharing_form_testing;
using remote_media::ServiceManager;
using remote_media::UploadProgress;
using remote_media::UploadResultDialog;
using testing_support::waitUntil;

struct UploadDialogsTest : testing::Test
{
    ScopedTestManager scopedManager{0, 2};

    ServiceManager& manager() { return *ServiceManager::getInstance(); }
};

// A progress window for one service ignores another service's upload and follows its own once it starts:
// the bar at the task's progress, the label at the status's description.
TEST_F (UploadDialogsTest, AProgressWindowFollowsItsOwnServicesTaskOnly)
{
    auto other = manager().getService ("SoundCloud", true);
    auto own = manager().getService ("Youtube", true);
    UploadProgress progress (own.get(), nullptr);
    auto* label = named<juce::Label> (progress, {});
    ASSERT_NE (nullptr, label);

    recipes().holding = true;
    recipes().sentBeforeGate = 7;
    recipes().total = 30;
    ASSERT_FALSE (other->upload ({}).failed);
    ASSERT_TRUE (waitUntil ([&] { return manager().getTaskStatus (other.get()).contains ("uploading"); }));
    testing_support::drainMessages (std::chrono::milliseconds (50));
    EXPECT_EQ (0.0, progress.getProgress());
    EXPECT_EQ ("", label->getText());

    ASSERT_FALSE (own->upload ({}).failed);
    ASSERT_TRUE (waitUntil ([&] { return progress.getProgress() > 0.4; }));
    EXPECT_NEAR (0.425, progress.getProgress(), 1.0e-4);
    ASSERT_TRUE (waitUntil ([&] { return label->getText() == "uploading"; }));
    recipes().gate.signal();
    ASSERT_TRUE (waitUntil (
        [&] { return !manager().getServiceTask (own.get()) && !manager().getServiceTask (other.get()); }));
}

/** The modal progress window, or null. */
juce::DialogWindow* progressWindow()
{
    auto* window = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
    return window != nullptr && dynamic_cast<UploadProgress*> (window->getContentComponent()) != nullptr
               ? window
               : nullptr;
}

// An upload asking for progress opens the modal window and returns at once; its Cancel asks the manager to
// cancel, and the window closes when the task reports its cancellation, at once although the recipe asks
// to stop too.
TEST_F (UploadDialogsTest, CancelInTheProgressWindowCancelsTheUploadAndClosesIt)
{
    auto service = manager().getService ("Youtube", true);
    recipes().untilStopped = true;
    remote_media::UploadDetails details;
    details.showProgress = true;
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (service->upload (details).failed);
    juce::Component::SafePointer<juce::DialogWindow> window = progressWindow();
    ASSERT_NE (nullptr, window);
    EXPECT_EQ ("Uploading to Youtube", window->getName());
    auto* progress = dynamic_cast<UploadProgress*> (window->getContentComponent());
    EXPECT_TRUE (waitUntil ([&] { return progress->getProgress() > 0.0; }));
    named<juce::Button> (*progress, "Cancel")->triggerClick();
    EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    // The recipe gives up by itself after 20 s (scaled), which a quarter of it tells apart.
    EXPECT_LT (juce::Time::getMillisecondCounter() - started,
               (juce::uint32)testing_support::scaledDeadline (std::chrono::seconds (5)).count())
        << "the recipe's own stop request after the cancel waits for nothing";
    EXPECT_TRUE (waitUntil ([&] { return window == nullptr; })) << "the closed window goes";
    EXPECT_TRUE (waitUntil ([&] { return !manager().getServiceTask (service.get()); }));
}

// Shutting the manager down while the progress window is up takes the window down with the upload.
TEST_F (UploadDialogsTest, ShuttingTheManagerDownTakesTheProgressWindowDown)
{
    auto service = manager().getService ("Youtube", true);
    recipes().untilStopped = true;
    remote_media::UploadDetails details;
    details.showProgress = true;
    EXPECT_FALSE (service->upload (details).failed);
    juce::Component::SafePointer<juce::DialogWindow> window = progressWindow();
    ASSERT_NE (nullptr, window);
    ASSERT_TRUE (waitUntil ([&] { return recipes().inside.load() == 1; }));

    ServiceManager::shutdown();
    EXPECT_EQ (nullptr, window);
    EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}

/** A result with the links, and a thumbnail of the height when not 0. */
remote_media::UploadResult resultWith (const juce::StringArray& links, int thumbnailHeight)
{
    remote_media::UploadResult result (true);
    for (int i = 0; i + 1 < links.size(); i += 2)
        result.links.set (links[i], links[i + 1]);
    if (thumbnailHeight > 0)
        result.thumbnail = juce::Image (juce::Image::RGB, 120, thumbnailHeight, true);
    return result;
}

// The dialog's size and layout with and without a thumbnail; a failed result's error line; only web
// links are active.
TEST_F (UploadDialogsTest, TheResultDialogLaysOutItsOutcome)
{
    FormInfos infos;
    auto service = manager().getService ("Youtube", false);
    const auto twoLinks =
        resultWith ({"View", "https://example.invalid/v", "Edit", "javascript:alert(1)"}, 0);
    UploadResultDialog plain (service, infos, twoLinks);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, 280), plain.getLocalBounds());
    auto* view = named<juce::HyperlinkButton> (plain, "View");
    auto* edit = named<juce::HyperlinkButton> (plain, "Edit");
    ASSERT_TRUE (view != nullptr && edit != nullptr);
    EXPECT_EQ (190, view->getY());
    EXPECT_EQ (230, edit->getY());
    EXPECT_TRUE (view->isEnabled());
    EXPECT_FALSE (edit->isEnabled()) << "not a web address";
    EXPECT_EQ (juce::URL(), edit->getURL());
    const juce::String available = "Your file is available:";
    EXPECT_EQ (available, named<juce::Label> (plain, available)->getText());

    const auto withThumbnail = resultWith ({"Watch", "https://example.invalid/w"}, 90);
    UploadResultDialog pictured (service, infos, withThumbnail);
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, 40 + 300), pictured.getLocalBounds());
    EXPECT_EQ (250, named<juce::Label> (pictured, available)->getY());

    auto failed = twoLinks;
    failed.failed = true;
    failed.code = "403";
    failed.message = "Forbidden";
    UploadResultDialog refused (service, infos, failed);
    EXPECT_EQ ("Completed with error: Forbidden (code:403).",
               named<juce::Label> (refused, available)->getText());
    EXPECT_FALSE (named<juce::HyperlinkButton> (refused, "View")->isVisible());
    EXPECT_EQ (juce::Rectangle<int> (0, 0, 300, 280), refused.getLocalBounds());
    failed.code = {};
    UploadResultDialog noCode (service, infos, failed);
    EXPECT_EQ ("Completed with error: Forbidden.", named<juce::Label> (noCode, available)->getText());
}

// Showing returns at once with the dialog modal in its window; a second show replaces the window; closing
// it hides it and ends the modal state.
TEST_F (UploadDialogsTest, TheResultWindowIsModalWithoutALoopClosesAndIsReplacedByASecondShow)
{
    FormInfos infos;
    auto service = manager().getService ("Youtube", false);
    const auto result = resultWith ({"View", "https://example.invalid/v"}, 0);
    UploadResultDialog dialog (service, infos, result);
    dialog.showInWindow();
    juce::Component::SafePointer<remote_media::ResultDialogWindow> first = dialog.getWindow();
    ASSERT_NE (nullptr, first);
    EXPECT_EQ ("Dailymotion", first->getName());
    EXPECT_TRUE (first->isVisible());
    EXPECT_EQ (&dialog, juce::Component::getCurrentlyModalComponent());

    dialog.showInWindow();
    EXPECT_EQ (nullptr, first);
    ASSERT_NE (nullptr, dialog.getWindow());
    EXPECT_EQ (&dialog, juce::Component::getCurrentlyModalComponent());

    dialog.getWindow()->closeButtonPressed();
    ASSERT_NE (nullptr, dialog.getWindow());
    EXPECT_FALSE (dialog.getWindow()->isVisible());
    EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}

// A closed result window is only hidden and its dialog stays with the manager: its thumbnail is fetched
// again only while the window is open.
TEST_F (UploadDialogsTest, AResultsThumbnailIsFetchedAgainOnlyWhileItsWindowIsOpen)
{
    FormInfos infos;
    auto service = manager().getService ("Youtube", false);
    auto result = resultWith ({"View", "https://example.invalid/v"}, 0);
    result.thumbnailUrl = "https://example.invalid/thumbnail.jpg";
    UploadResultDialog dialog (service, infos, result);
    EXPECT_FALSE (dialog.isRefreshingThumbnail()) << "no window yet";

    dialog.showInWindow();
    EXPECT_TRUE (dialog.isRefreshingThumbnail());
    dialog.getWindow()->closeButtonPressed();
    EXPECT_FALSE (dialog.isRefreshingThumbnail());
    dialog.showInWindow();
    EXPECT_TRUE (dialog.isRefreshingThumbnail()) << "shown again";
    dialog.getWindow()->closeButtonPressed();
    EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));

    const auto plain = resultWith ({"View", "https://example.invalid/v"}, 0);
    UploadResultDialog withoutAddress (service, infos, plain);
    withoutAddress.showInWindow();
    EXPECT_FALSE (withoutAddress.isRefreshingThumbnail());
    withoutAddress.getWindow()->closeButtonPressed();
    EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
}

/** The service task of an upload of the service, once it has finished; null when none ran. */
const task::Task* finishedUpload (ServiceManager& manager, remote_media::Service& service)
{
    recipes().holding = true;
    if (service.upload ({}).failed)
        return nullptr;
    const auto* finished = manager.getServiceTask (&service)->getDecoratedTask();
    recipes().gate.signal();
    return waitUntil ([&] { return !manager.getServiceTask (&service); }) ? finished : nullptr;
}

// A result dialog shown and kept for its task by the manager goes, window and all, when the manager shuts
// down while it is up: no modal state is left, and the service it kept is let go.
TEST_F (UploadDialogsTest, ShuttingTheManagerDownTakesAResultDialogThatIsUpDown)
{
    FormInfos infos;
    auto service = manager().getService ("Youtube", true);
    const auto* finished = finishedUpload (manager(), *service);
    ASSERT_NE (nullptr, finished);

    const auto result = resultWith ({"View", "https://example.invalid/v"}, 0);
    auto made = std::make_unique<UploadResultDialog> (service, infos, result);
    juce::Component::SafePointer<UploadResultDialog> dialog = made.get();
    ASSERT_EQ (dialog.getComponent(), manager().setTaskResultDialog (finished, std::move (made)));
    dialog->showInWindow();
    juce::Component::SafePointer<remote_media::ResultDialogWindow> window = dialog->getWindow();
    ASSERT_TRUE (window != nullptr && window->isShowing());
    ASSERT_EQ (dialog.getComponent(), juce::Component::getCurrentlyModalComponent());
    ServiceManager::shutdown();
    EXPECT_EQ (nullptr, dialog);
    EXPECT_EQ (nullptr, window);
    EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    EXPECT_EQ (1, service->getReferenceCount()) << "only this test still holds the service";
}

// A closed sharing window goes, with the service its contents or callback hold, once the message loop has
// turned: a form's window closed by its form, and an upload's progress window and a task's result dialog
// closed by their close buttons.
TEST_F (UploadDialogsTest, AClosedWindowGoesWithTheServiceItHolds)
{
    struct Case
    {
        const char* window;
        /** Shows the window holding the service; what goes with it once closed. */
        std::function<juce::Component*(const core::Ref<remote_media::Service>&)> show;
        std::function<void (juce::Component&)> close;
    };
    FormInfos infos;
    const auto result = resultWith ({"View", "https://example.invalid/v"}, 0);
    const auto closeButton = [] (juce::Component& shown)
    { dynamic_cast<juce::DialogWindow&> (shown).closeButtonPressed(); };
    const Case cases[] = {
        {"form",
         [] (const core::Ref<remote_media::Service>& service) -> juce::Component*
         {
             auto form = std::make_unique<juce::Component>();
             form->setSize (200, 100);
             return remote_media::showFormWindow (std::move (form), "Form", [service] (int) {});
         },
         [] (juce::Component& shown) {
             remote_media::closeParentDialog (
                 *dynamic_cast<juce::DialogWindow&> (shown).getContentComponent(), 0);
         }},
        {"progress",
         [] (const core::Ref<remote_media::Service>& service) -> juce::Component*
         {
             UploadProgress::showWindow (*service);
             return progressWindow();
         },
         closeButton},
        {"result",
         [&] (const core::Ref<remote_media::Service>& service) -> juce::Component*
         {
             const auto* finished = finishedUpload (manager(), *service);
             auto* dialog = dynamic_cast<UploadResultDialog*> (manager().setTaskResultDialog (
                 finished, std::make_unique<UploadResultDialog> (service, infos, result)));
             if (finished == nullptr || dialog == nullptr)
                 return nullptr;
             dialog->showInWindow();
             return dialog;
         },
         [] (juce::Component& shown)
         { dynamic_cast<UploadResultDialog&> (shown).getWindow()->closeButtonPressed(); }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.window);
        auto service = manager().getService ("Youtube", true);
        const auto held = service->getReferenceCount();
        juce::Component::SafePointer<juce::Component> shown = c.show (service);
        ASSERT_NE (nullptr, shown);
        ASSERT_TRUE (shown->isShowing() || shown->getTopLevelComponent()->isShowing());
        EXPECT_LT (held, service->getReferenceCount());

        c.close (*shown);
        EXPECT_TRUE (waitUntil ([&] { return shown == nullptr; }));
        EXPECT_TRUE (waitUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
        EXPECT_EQ (held, service->getReferenceCount());
    }
}

} // namespace sharing_upload_dialogs_test
