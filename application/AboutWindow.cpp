/*
 * Shows the about box and hides it again on a click, Escape or Return. The constructor decides
 * between the picture's frame and a plain 420 by 420 box, and hands the content component the area
 * its texts may use; the content lays out its text and privacy row inside it. Each change of
 * visibility adds or removes the window as a desktop-wide mouse listener, and both the mouse and
 * the key handler end in dismiss, whose hiding thereby also stops the listening. Dismissing
 * deletes nothing, so the window can be shown again.
 */
#include "application/AboutWindow.h"

#include "program/ProgramAccessors.h"
#include "settings/SettingsManager.h"

namespace torvane_program
{

namespace
{
    constexpr int kSwitchSize = 20;
    constexpr int kPlainSize = 420;
    // In the plain box the texts keep this margin from its edges and start under the version's row, which
    // the version is drawn in at the box's top right.
    constexpr int kPlainMargin = 10;
    constexpr int kVersionRowHeight = 20;
    // Under a picture the texts take this band, from the picture's head down.
    constexpr int kTextTop = 80;
    // Together with kTextTop this sets the least picture height, 80 + 180 = 260. A picture whose
    // frame is 300 by 260 is still used; one 299 wide gives the plain box.
    constexpr int kTextHeight = 180;
    constexpr int kTextMinimumWidth = 300;

    constexpr const char* kAcknowledgementsWithVideo =
        "%AppName% is built on JUCE, FFmpeg, OGRE, V8 (through libnode), SQLite, the Rubber Band Library, "
        "Ableton Link, libzip, efsw, expat and zlib. We thank their authors and contributors; each is used "
        "under its own licence. The names of the video and audio sharing services %AppName% uploads to are "
        "trademarks of their owners. The sample packs come from their artists, with their permission.";

    constexpr const char* kAcknowledgementsAudioOnly =
        "%AppName% is built on JUCE, FFmpeg, V8 (through libnode), SQLite, the Rubber Band Library, Ableton "
        "Link, libzip, efsw, expat and zlib. We thank their authors and contributors; each is used under its "
        "own licence. The names of the audio sharing services %AppName% uploads to are trademarks of their "
        "owners. The sample packs come from their artists, with their permission.";

    constexpr const char* kMakersParagraph =
        "Find new sample packs, tutorials and news about %AppName% on our web site. %AppName% and its "
        "sample packs are protected by copyright; all rights reserved.";

    /** The frame of a composite drawable: its content area's left, top, right and bottom, the last two
        standing for the width and height of the window. */
    juce::Rectangle<int> frameOf (const juce::DrawableComposite& composite)
    {
        // The right and bottom edges go in as width and height, so an offset from the origin
        // becomes part of the size: an area at 10, 20 measuring 400 by 300 gives a frame of 410 by
        // 320.
        const auto area = composite.getContentArea();
        return {juce::roundToInt (area.getX()), juce::roundToInt (area.getY()),
                juce::roundToInt (area.getRight()), juce::roundToInt (area.getBottom())};
    }

    /** Whether the component, or one of its parents inside the window, is a button or a text editor. */
    bool isButtonOrTextEditorInside (juce::Component* component, const juce::Component& window)
    {
        // The walk goes up through the parents, so a click on a child of a button counts as the
        // button's. The window hears clicks from the whole program, hence the last check: a button
        // in another window does not keep this one open.
        for (auto* c = component; c != nullptr && c != &window; c = c->getParentComponent())
            if (dynamic_cast<juce::Button*> (c) != nullptr || dynamic_cast<juce::TextEditor*> (c) != nullptr)
                return window.isParentOf (c);
        return false;
    }
} // namespace

AboutWindow::AboutComponent::AboutComponent (juce::Rectangle<int> area, settings::SettingsManager* manager,
                                             const ProductFeatures& features)
    : textArea (area)
{
    const auto& version = getProgramVersion();
    versionLabel.setColour (juce::Label::textColourId, juce::Colour (0xff555555));
    versionLabel.setText (version.toString (false, false, true) + version.stageName (true),
                          juce::dontSendNotification);
    versionLabel.setJustificationType (juce::Justification::topRight);

    textEditor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    // JUCE gives text the colour in force when it is inserted, so the text colour has to be set
    // before setText.
    textEditor.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::highlightColourId, juce::Colours::white);
    textEditor.setColour (juce::TextEditor::highlightedTextColourId, juce::Colours::black);
    textEditor.setEnabled (false);
    textEditor.setMultiLine (true, true);
    textEditor.setText (makeAboutText (features), false);

    // The phrase is translated with its placeholders still in it, since that is the key the lookup
    // needs; a translation may use either placeholder.
    privacyLabel.setText (juce::translate ("Help improve %APPNAME% by sending anonymous usage stats.")
                              .replace ("%APPNAME%", getApplicationName())
                              .replace ("%APPPUBLISHER%", getCompanyName()),
                          juce::dontSendNotification);
    privacyLabel.setColour (juce::Label::textColourId, juce::Colours::white);

    if (manager != nullptr)
        privacySwitch = manager->createEditorComponent (kSendAnonymousDataId);

    addAndMakeVisible (versionLabel);
    addAndMakeVisible (textEditor);
    addAndMakeVisible (privacyLabel);
    if (privacySwitch != nullptr)
        addAndMakeVisible (*privacySwitch);
}

AboutWindow::AboutComponent::~AboutComponent() = default;

juce::String AboutWindow::AboutComponent::makeAboutText (const ProductFeatures& features)
{
    return (juce::String (features.selkirt ? kAcknowledgementsWithVideo : kAcknowledgementsAudioOnly) +
            "\n\n" + kMakersParagraph)
        .replace ("%AppName%", getApplicationName());
}

void AboutWindow::AboutComponent::resized()
{
    // In the plain box the text area is 400 by 380 at 10, 30: 420 less 10 on each side, less the
    // version's 20 at the top. The row then starts at 410 - 20 = 390, the text keeps a height of
    // 360, and the privacy label gets x 30 and a width of 380.
    const int rowHeight = juce::jmin (textArea.getHeight(), kSwitchSize);
    const int rowY = textArea.getBottom() - rowHeight;

    versionLabel.setBounds (getLocalBounds());
    textEditor.setBounds (textArea.withHeight (textArea.getHeight() - rowHeight));
    if (privacySwitch != nullptr)
        privacySwitch->setBounds (textArea.getX(), rowY, kSwitchSize, rowHeight);
    privacyLabel.setBounds (textArea.getX() + kSwitchSize, rowY,
                            juce::jmax (textArea.getWidth() - kSwitchSize, 0), rowHeight);
}

AboutWindow::AboutWindow (std::unique_ptr<juce::Drawable> backgroundToUse, settings::SettingsManager* manager,
                          const ProductFeatures& features)
    : juce::TopLevelWindow (juce::translate ("About"), false), background (std::move (backgroundToUse))
{
    setDropShadowEnabled (false);

    // A picture too small to hold the texts' band (a toolbar logo) would leave the version, the texts and
    // the privacy switch outside the window: the window is then the plain box.
    auto* composite = dynamic_cast<juce::DrawableComposite*> (background.get());

    if (composite != nullptr && (frameOf (*composite).getHeight() < kTextTop + kTextHeight ||
                                 frameOf (*composite).getWidth() < kTextMinimumWidth))
    {
        background.reset();
        // The pointer led into the drawable just deleted; clearing it also selects the plain
        // branch below.
        composite = nullptr;
    }

    if (composite != nullptr)
    {
        frame = frameOf (*composite);
        content = std::make_unique<AboutComponent> (
            juce::Rectangle<int> (0, kTextTop, frame.getWidth(), kTextHeight), manager, features);
    }
    else
    {
        // A background that is not a composite also lands here; it is kept, and paint fits it into
        // the plain box.
        frame = {0, 0, kPlainSize, kPlainSize};
        content = std::make_unique<AboutComponent> (
            frame.reduced (kPlainMargin).withTrimmedTop (kVersionRowHeight), manager, features);
    }

    setSize (frame.getWidth(), frame.getHeight());
    centreAroundComponent (nullptr, getWidth(), getHeight());

    addAndMakeVisible (*content);
    // The content covers the whole window but takes no clicks itself, so those on bare areas go to
    // the window, while its switch still gets its own.
    content->setInterceptsMouseClicks (false, true);
}

AboutWindow::~AboutWindow()
{
    // The desktop holds a bare pointer to the listener, so a window destroyed while visible must
    // take itself off here.
    if (listeningToEveryClick)
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
    removeChildComponent (content.get());
}

void AboutWindow::dismiss()
{
    if (isCurrentlyModal (false))
        exitModalState (0);
    setVisible (false);
}

void AboutWindow::resized()
{
    if (content != nullptr)
        content->setBounds (getLocalBounds());
}

void AboutWindow::parentHierarchyChanged()
{
    setSize (frame.getWidth(), frame.getHeight());
    juce::TopLevelWindow::parentHierarchyChanged();
}

void AboutWindow::paint (juce::Graphics& g)
{
    if (background != nullptr)
    {
        background->drawWithin (g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return;
    }

    g.setGradientFill (juce::ColourGradient::vertical (
        juce::Colours::black.brighter (0.2f), 0.0f, juce::Colours::black.darker (0.5f), (float)getHeight()));
    g.fillAll();
    g.setColour (juce::Colours::lightgrey);
    g.drawRect (getLocalBounds(), 1);
}

void AboutWindow::visibilityChanged()
{
    juce::TopLevelWindow::visibilityChanged();

    // A global listener keeps the framework polling the mouse ten times a second: only a shown window,
    // which a click anywhere dismisses, needs to hear them.
    if (isVisible() == listeningToEveryClick)
        return;

    listeningToEveryClick = isVisible();

    if (listeningToEveryClick)
        juce::Desktop::getInstance().addGlobalMouseListener (this);
    else
        juce::Desktop::getInstance().removeGlobalMouseListener (this);
}

void AboutWindow::mouseDown (const juce::MouseEvent& event)
{
    // A click on the window can come both directly and through the desktop's listeners; once the
    // first has hidden it, the visibility test drops the second.
    if (!isVisible() || isButtonOrTextEditorInside (event.originalComponent, *this))
        return;
    dismiss();
}

bool AboutWindow::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress::escapeKey && key != juce::KeyPress::returnKey)
        return false;
    dismiss();
    return true;
}

} // namespace torvane_program
