/*
 * Checks the about window from its layout to its dismissal, using real settings and SVG pictures
 * made in memory or read from the skin. The layout tests build the window without showing it and
 * compare bounds, or paint it into an image and read pixels. The behaviour tests put it on the
 * desktop through ShownModally, hand it mouse and key events directly, and wait for the modal
 * result. Since that result arrives by callback, they poll for it instead of reading it straight
 * after the dismissal.
 */
#include "application/AboutWindow.h"
#include "application/SkinResources.h"
#include "application/tests/support/WindowsTestRig.h"

#include "settings/BoolPropertyEditorComponent.h"
#include "settings/PropertyValue.h"

#include <memory>

namespace about_window_test
{

using namespace windows_test_support;
using torvane_program::AboutWindow;

constexpr int kSendAnonymousData = AboutWindow::AboutComponent::kSendAnonymousDataId;

// Builds an SVG whose view box starts at the origin and equals its size, filled edge to edge with
// pure red, so that one red pixel proves the picture was drawn there.
std::unique_ptr<juce::Drawable> logo (int width, int height)
{
    const auto svg = juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"") +
                     juce::String (width) + "\" height=\"" + juce::String (height) + "\" viewBox=\"0 0 " +
                     juce::String (width) + " " + juce::String (height) +
                     "\"><rect x=\"0\" y=\"0\" width=\"" + juce::String (width) + "\" height=\"" +
                     juce::String (height) + "\" fill=\"#ff0000\"/></svg>";
    return juce::Drawable::createFromImageData (svg.toRawUTF8(), svg.getNumBytesAsUTF8());
}

// The program is declared first, so it exists before the settings are built and is destroyed after
// them.
struct AboutRig
{
    NamedProgram program;
    SettingsRig rig;
};

TEST (AboutWindow, TakesTheLogosFrameAndPutsTheTextUnderItsHead)
{
    AboutRig rig;
    AboutWindow window (logo (500, 360), &rig.rig.settings, application());

    EXPECT_EQ (window.getFrame(), juce::Rectangle<int> (0, 0, 500, 360));
    EXPECT_EQ (window.getBounds().getWidth(), 500);
    EXPECT_EQ (window.getBounds().getHeight(), 360);
    EXPECT_FALSE (window.isVisible());
    auto& content = window.getContent();
    EXPECT_EQ (content.getBounds(), window.getLocalBounds());
    // The text starts 80 down and is 160 high, so the switch row begins at 240. In that row the
    // switch takes the first 20 pixels and the label the remaining 480 of the 500.
    EXPECT_EQ (content.getTextEditor().getBounds(), juce::Rectangle<int> (0, 80, 500, 160));
    EXPECT_EQ (content.getPrivacyLabel().getBounds(), juce::Rectangle<int> (20, 240, 480, 20));
    ASSERT_NE (content.getPrivacySwitch(), nullptr);
    EXPECT_EQ (content.getPrivacySwitch()->getBounds(), juce::Rectangle<int> (0, 240, 20, 20));

    juce::Image image (juce::Image::RGB, 500, 360, true);
    juce::Graphics g (image);
    // Calling paint() directly draws the window without its child components, so the pixel read
    // below can only come from the window's own background.
    window.paint (g);
    EXPECT_EQ (image.getPixelAt (250, 300), juce::Colours::red) << "the logo fills the window";
}

TEST (AboutWindow, ALogoAwayFromTheOriginGivesItsRightAndBottomAsTheSize)
{
    AboutRig rig;
    const juce::String svg ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"10 20 300 280\">"
                            "<rect x=\"10\" y=\"20\" width=\"300\" height=\"280\" fill=\"#00ff00\"/></svg>");
    AboutWindow window (juce::Drawable::createFromImageData (svg.toRawUTF8(), svg.getNumBytesAsUTF8()),
                        &rig.rig.settings, application());

    // The last two numbers are the picture's right and bottom edges, not its extent: 10 + 300 =
    // 310 and 20 + 280 = 300. The window takes them as its size, which leaves room for the offset
    // to the left and above.
    EXPECT_EQ (window.getFrame(), juce::Rectangle<int> (10, 20, 310, 300));
    EXPECT_EQ (window.getWidth(), 310);
    EXPECT_EQ (window.getHeight(), 300);
    EXPECT_EQ (window.getContent().getTextEditor().getBounds(), juce::Rectangle<int> (0, 80, 310, 160));
}

TEST (AboutWindow, WithoutALogoIsADarkSquareWithTheTextsInTheirColours)
{
    AboutRig rig;
    AboutWindow window (nullptr, &rig.rig.settings, application());
    EXPECT_EQ (window.getBounds().getWidth(), 420);
    EXPECT_EQ (window.getBounds().getHeight(), 420);

    juce::Image image (juce::Image::RGB, 420, 420, true);
    juce::Graphics g (image);
    window.paint (g);
    EXPECT_EQ (image.getPixelAt (0, 0), juce::Colour (0xffd3d3d3)) << "the frame";
    // Row 1 lies just inside the frame's top line and row 418 just inside its bottom line. The
    // background is a vertical fade, from about 42 at the top to nearly black, hence the tolerance
    // and the comparison of two rows in between.
    EXPECT_NEAR (image.getPixelAt (200, 1).getRed(), 42, 1);
    EXPECT_LE (image.getPixelAt (200, 418).getRed(), 2);
    EXPECT_GT (image.getPixelAt (200, 100).getRed(), image.getPixelAt (200, 300).getRed());

    auto& content = window.getContent();
    EXPECT_EQ (content.getVersionLabel().getText(), "1.4.10 (64bits)") << "a release has no stage to show";
    EXPECT_EQ (content.getVersionLabel().findColour (juce::Label::textColourId), juce::Colour (0xff555555));
    EXPECT_EQ (content.getVersionLabel().getJustificationType(), juce::Justification::topRight);
    // The label covers the whole content and only its justification puts the text in the corner.
    // Its bounds therefore overlap the other parts, and an overlap check has to measure the drawn
    // text.
    EXPECT_EQ (content.getVersionLabel().getBounds(), content.getLocalBounds());
    EXPECT_EQ (content.getPrivacyLabel().getName(), "sendAnonymousDataLabel");
    EXPECT_EQ (content.getPrivacyLabel().getText(),
               "Help improve Selkirt Pro by sending anonymous usage stats.");
    EXPECT_EQ (content.getPrivacyLabel().findColour (juce::Label::textColourId), juce::Colours::white);
    EXPECT_FALSE (content.getTextEditor().isEnabled());
    EXPECT_TRUE (content.getTextEditor().isMultiLine());
    EXPECT_TRUE (content.getTextEditor().getText().startsWith ("Selkirt Pro is built on JUCE"));
    EXPECT_TRUE (content.getTextEditor().getText().contains ("\n\n"));
    // The placeholder must have been replaced; the start of the text, checked above, shows the
    // product's name in use.
    EXPECT_FALSE (content.getTextEditor().getText().contains ("%AppName%"));
    EXPECT_NE (AboutWindow::AboutComponent::makeAboutText ({}), content.getTextEditor().getText())
        << "the audio edition has its own acknowledgements";
}

// The switch row ends at 260 from the top, so a picture 200 high cannot hold it. The sizes cover a
// picture too small both ways, one too low and one too narrow; each must fall back to the 420 by
// 420 box that a window without a logo gets.
TEST (AboutWindow, APictureTooSmallForTheTextsGivesThePlainBoxWithEverythingInside)
{
    const struct
    {
        int width, height;
    } cases[] = {{110, 30}, {500, 200}, {200, 400}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + " x " + juce::String (c.height));
        AboutRig rig;
        AboutWindow window (logo (c.width, c.height), &rig.rig.settings, application());
        EXPECT_EQ (window.getFrame(), juce::Rectangle<int> (0, 0, 420, 420));
        auto& content = window.getContent();
        ASSERT_NE (content.getPrivacySwitch(), nullptr);

        // The getters return different component types, and the casts give the list the single
        // element type it needs.
        for (juce::Component* part :
             {(juce::Component*)&content.getVersionLabel(), (juce::Component*)&content.getTextEditor(),
              (juce::Component*)&content.getPrivacyLabel(), content.getPrivacySwitch()})
        {
            // Parts sit at different depths, so each area is converted to the window's coordinates
            // before it is compared with the window's bounds.
            const auto area = window.getLocalArea (part, part->getLocalBounds());
            EXPECT_FALSE (area.isEmpty()) << part->getName();
            EXPECT_TRUE (window.getLocalBounds().contains (area))
                << part->getName() << " " << area.toString();
        }

        juce::Image image (juce::Image::RGB, 420, 420, true);
        juce::Graphics g (image);
        window.paint (g);
        EXPECT_NE (image.getPixelAt (210, 210), juce::Colours::red) << "the picture is not stretched over it";
    }
}

// Builds the content on its own with a chosen text area. The switch row normally takes 20 pixels
// of the height; with only 15 available it takes all 15 and the editor is left with 0. The label
// starts at 10 + 20 = 30 and keeps 300 - 20 = 280 of the width.
TEST (AboutWindow, AShortTextAreaGivesAllItsHeightToTheSwitchRow)
{
    AboutRig rig;
    AboutWindow::AboutComponent content ({10, 30, 300, 15}, &rig.rig.settings, application());
    content.setSize (400, 400);
    EXPECT_EQ (content.getTextEditor().getHeight(), 0);
    EXPECT_EQ (content.getPrivacySwitch()->getBounds(), juce::Rectangle<int> (10, 30, 20, 15));
    EXPECT_EQ (content.getPrivacyLabel().getBounds(), juce::Rectangle<int> (30, 30, 280, 15));

    // Only 12 wide, less than the switch's 20, so the label's width must stop at 0 and not turn
    // negative.
    AboutWindow::AboutComponent narrow ({0, 0, 12, 40}, nullptr, application());
    narrow.setSize (100, 100);
    EXPECT_EQ (narrow.getPrivacyLabel().getWidth(), 0);
    EXPECT_EQ (narrow.getPrivacySwitch(), nullptr) << "no settings, no switch";
}

/** The program's own about picture, read as the program reads it. */
std::unique_ptr<juce::Drawable> programsLogo()
{
    int size = 0;
    const char* data = torvane_program::getSkinResource ("images\\logo_selkirt.svg", size);
    // A picture that is missing here, or that fails to parse below, ends as null, which the window
    // takes as having no logo.
    if (data == nullptr)
        return nullptr;
    const auto svg = juce::parseXML (juce::String::fromUTF8 (data, size));
    return svg != nullptr ? juce::Drawable::createFromSVG (*svg) : nullptr;
}

/** Where a label draws its text, in the window's coordinates. */
juce::Rectangle<int> textAreaOf (juce::Label& label, const juce::Component& window)
{
    // The label's bounds say little about where its text is, so this measures the text and places
    // it as the label's justification does. Adding 0.5 before rounding makes a fractional size go
    // up: 12.2 becomes 13. Both sizes are capped at the space inside the border, since the label
    // draws no further.
    const auto inner = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    const auto font = label.getLookAndFeel().getLabelFont (label);
    const auto width =
        juce::jmin (inner.getWidth(), juce::roundToInt (font.getStringWidthFloat (label.getText()) + 0.5f));
    const auto height = juce::jmin (inner.getHeight(), juce::roundToInt (font.getHeight() + 0.5f));
    const auto placed =
        label.getJustificationType().appliedToRectangle (juce::Rectangle<int> (width, height), inner);
    return window.getLocalArea (&label, placed);
}

/** Where the text editor's lines lie, in the window's coordinates: as wide as the editor, as tall as its
 * text. */
juce::Rectangle<int> textAreaOf (juce::TextEditor& editor, const juce::Component& window)
{
    // The height comes from the text and not from the editor, so text longer than the editor
    // reaches past it and shows up in the overlap and containment checks.
    const auto lines = editor.getLocalBounds().withHeight (editor.getTextHeight() + editor.getTopIndent());
    return window.getLocalArea (&editor, lines);
}

// Runs the same geometry checks over the skin's picture, a generated one that is large enough, and
// none at all, because each can lead to a different layout.
TEST (AboutWindow, TheSwitchLiesInsideTheBoxAndClearOfItsTextsWhicheverPictureItHas)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<juce::Drawable>()> picture;
    } cases[] = {
        {"the program's own picture", programsLogo},
        {"a picture holding the texts", [] { return logo (500, 360); }},
        {"no picture", [] { return nullptr; }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        AboutRig rig;
        AboutWindow window (c.picture(), &rig.rig.settings, application());
        auto& content = window.getContent();
        ASSERT_NE (content.getPrivacySwitch(), nullptr);
        auto* editor = dynamic_cast<settings::BoolPropertyEditorComponent*> (content.getPrivacySwitch());
        ASSERT_NE (editor, nullptr);

        const auto box = window.getLocalBounds();
        // Measures the button within the property editor, since that is the part a user sees and
        // clicks; the editor around it may be larger.
        const auto switchArea =
            window.getLocalArea (&editor->getButton(), editor->getButton().getLocalBounds());
        EXPECT_FALSE (switchArea.isEmpty());
        EXPECT_TRUE (box.contains (switchArea)) << switchArea.toString() << " in " << box.toString();

        const struct
        {
            const char* text;
            juce::Rectangle<int> area;
        } texts[] = {
            {"the version", textAreaOf (content.getVersionLabel(), window)},
            {"the acknowledgements", textAreaOf (content.getTextEditor(), window)},
            {"the switch's label", textAreaOf (content.getPrivacyLabel(), window)},
        };

        for (const auto& text : texts)
        {
            SCOPED_TRACE (text.text);
            EXPECT_FALSE (text.area.isEmpty());
            EXPECT_TRUE (box.contains (text.area)) << text.area.toString();
            EXPECT_FALSE (text.area.intersects (switchArea))
                << text.area.toString() << " " << switchArea.toString();
        }

        for (const auto& a : texts)
            for (const auto& b : texts)
                if (&a < &b)
                {
                    EXPECT_FALSE (a.area.intersects (b.area))
                        << a.text << " over " << b.text << ": " << a.area.toString() << ", "
                        << b.area.toString();
                }

        EXPECT_LE (content.getTextEditor().getTextHeight() + content.getTextEditor().getTopIndent(),
                   content.getTextEditor().getHeight())
            << "the acknowledgements are all shown";
    }
}

/** A mouse-down whose clicked component is the given one. */
juce::MouseEvent clickOn (juce::Component& component)
{
    // The component is passed both as the one receiving the event and as the one it came from. The
    // position is left at zero and it counts as a single click without a drag, so the clicked
    // component is what tells these events apart.
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                             0.0f, 0.0f, &component, &component, juce::Time::getCurrentTime(), {},
                             juce::Time::getCurrentTime(), 1, false);
}

/** The window shown modally, with the modal result it ends with (-1 until then). */
struct ShownModally
{
    // Keeps a reference to the window, which must outlive this object. The window goes on the
    // desktop and becomes visible before it turns modal; the false passed to enterModalState
    // leaves the keyboard focus where it was.
    explicit ShownModally (AboutWindow& w) : window (w)
    {
        window.addToDesktop (0);
        window.setVisible (true);
        // The result lives as long as the callback, which may come after the test's frame is gone.
        window.enterModalState (
            false, juce::ModalCallbackFunction::create ([r = result] (int answer) { *r = answer; }));
    }

    bool dismissedWith (int expected)
    {
        // The modal callback comes through the message loop, so the result is waited for.
        // Visibility is read only after it has arrived, and a wait that times out gives false.
        return testing_support::waitUntil ([&] { return *result == expected; }) && !window.isVisible();
    }

    AboutWindow& window;
    // Starts at -1 because 0 is the result a dismissal gives; starting at 0 would make the wait
    // succeed at once. The initialiser runs before the constructor's body, which copies the
    // pointer into the callback.
    std::shared_ptr<int> result = std::make_shared<int> (-1);
};

TEST (AboutWindow, TheSwitchTogglesTheSettingAndKeepsTheWindowOpen)
{
    AboutRig rig;
    AboutWindow window (nullptr, &rig.rig.settings, application());
    ShownModally shown (window);
    auto& settings = rig.rig.settings;
    EXPECT_TRUE (settings.getValueCopy (kSendAnonymousData).getBool());

    auto* editor =
        dynamic_cast<settings::BoolPropertyEditorComponent*> (window.getContent().getPrivacySwitch());
    ASSERT_NE (editor, nullptr);
    auto& button = editor->getButton();
    // The click goes to the window's handler by hand and must not dismiss it, as the button lies
    // inside the window. The toggle is then made separately, with a synchronous notification, so
    // the setting can be read on the next line without waiting.
    window.mouseDown (clickOn (button));
    button.setToggleState (!button.getToggleState(), juce::sendNotificationSync);

    EXPECT_FALSE (settings.getValueCopy (kSendAnonymousData).getBool());
    EXPECT_TRUE (window.isVisible());
    window.mouseDown (clickOn (window.getContent().getTextEditor()));
    EXPECT_TRUE (window.isVisible()) << "the text is not a place to dismiss it";
    // Ends the modal state before the test leaves, and shows that a direct dismissal gives the
    // same result, 0, as a click or a key.
    window.dismiss();
    EXPECT_TRUE (shown.dismissedWith (0));
}

TEST (AboutWindow, AClickElsewhereEscapeOrReturnDismissesIt)
{
    AboutRig rig;
    AboutWindow window (logo (300, 300), &rig.rig.settings, application());
    juce::Component elsewhere;

    // One window serves all four ways out: a click on its own background, a click on a component
    // outside it, Escape and Return. Each is run after a fresh showing, which also proves that a
    // dismissed window can be shown again.
    const std::function<void()> dismissals[] = {
        [&] { window.mouseDown (clickOn (window)); },
        [&] { window.mouseDown (clickOn (elsewhere)); },
        [&] { EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey))); },
        [&] { EXPECT_TRUE (window.keyPressed (juce::KeyPress (juce::KeyPress::returnKey))); },
    };

    for (auto& dismiss : dismissals)
    {
        ShownModally shown (window);
        dismiss();
        EXPECT_TRUE (shown.dismissedWith (0));
    }

    // A key that dismisses nothing must be reported as unused, so that it can go on to other
    // handlers.
    EXPECT_FALSE (window.keyPressed (juce::KeyPress ('a')));
    window.mouseDown (clickOn (elsewhere)); // hidden: ignored
    EXPECT_FALSE (window.isVisible());
}

TEST (AboutWindow, OnlyAShownWindowHearsEveryClickOfTheProgram)
{
    AboutRig rig;
    AboutWindow window (logo (300, 300), &rig.rig.settings, application());
    EXPECT_FALSE (window.isListeningToEveryClick()) << "made";
    // Being on the desktop is not enough: the window is given a peer but kept hidden, and must not
    // listen yet.
    window.addToDesktop (juce::ComponentPeer::windowIsTemporary);
    window.setVisible (false);
    EXPECT_FALSE (window.isListeningToEveryClick()) << "waiting hidden on the desktop";

    // Goes round twice, so that listening has to start again on the second showing and stop again
    // after it, not just work once.
    for (int showing = 0; showing < 2; ++showing)
    {
        ShownModally shown (window);
        EXPECT_TRUE (window.isListeningToEveryClick()) << "shown";
        window.mouseDown (clickOn (window));
        EXPECT_TRUE (shown.dismissedWith (0));
        EXPECT_FALSE (window.isListeningToEveryClick()) << "dismissed";
    }
}

} // namespace about_window_test
