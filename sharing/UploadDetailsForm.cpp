/*
 * Edits an UploadDetails object in place. Listener callbacks copy each change of text, privacy or
 * artwork into details at once, and closing the dialog reports only which button was pressed. The
 * constructor fills the controls from details and the token, and kind decides which of them are
 * shown. For artwork, each change ends in updateArtwork, whose choice to show or hide addButton is
 * also the state the mouse handlers read. Derived forms override the callbacks and call the base
 * ones for the shared controls.
 */
#include "sharing/UploadDetailsForm.h"

#include "sharing/ModalDialogs.h"
#include "sharing/UploadTask.h"

#include "foundation/vice/FileChoosers.h"

namespace remote_media
{

// Shared by all forms: when set, its file is used directly and no chooser window opens.
std::function<juce::File()> UploadDetailsForm::chooseArtworkFile;

namespace
{
    const juce::Colour kDarkGrey (0xff555555);

    /** An icon of the size: the shape filled and outlined in dark grey (stroke 2), the mark drawn over it. */
    std::unique_ptr<juce::Drawable> iconOf (const juce::Path& shape, juce::Colour shapeFill,
                                            const juce::Path& mark, juce::Colour markColour, float size)
    {
        auto icon = std::make_unique<juce::DrawableComposite>();
        // The mark is made of open lines, so it gets no fill and its colour comes from the stroke
        // alone.
        const std::pair<const juce::Path*, juce::Colour> layers[] = {
            {&shape, shapeFill}, {&mark, juce::Colours::transparentBlack}};
        for (const auto& [path, fill] : layers)
        {
            auto drawn = std::make_unique<juce::DrawablePath>();
            drawn->setPath (*path);
            drawn->setFill (fill);
            drawn->setStrokeFill (path == &mark ? markColour : kDarkGrey);
            drawn->setStrokeThickness (2.0f);
            // The composite deletes its children, so ownership passes to it here.
            icon->addAndMakeVisible (drawn.release());
        }
        icon->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, size, size));
        return icon;
    }

    /** A circle with a plus sign, 60 × 60: outlined, or filled with a white sign. */
    std::unique_ptr<juce::Drawable> plusIcon (bool filled)
    {
        juce::Path circle, plus;
        // The stroke of 2 reaches 1 beyond the path on each side, so a circle from 1 to 59 fills 0
        // to 60 without being clipped.
        circle.addEllipse (1.0f, 1.0f, 58.0f, 58.0f);
        plus.startNewSubPath (30.0f, 18.0f);
        plus.lineTo (30.0f, 42.0f);
        plus.startNewSubPath (18.0f, 30.0f);
        plus.lineTo (42.0f, 30.0f);
        return iconOf (circle, filled ? kDarkGrey : juce::Colours::transparentBlack, plus,
                       filled ? juce::Colours::white : kDarkGrey, 60.0f);
    }

    /** A square with an X, 18 × 18: white with a dark border and a dark X, or dark with a white X. */
    std::unique_ptr<juce::Drawable> removeIcon (bool dark)
    {
        juce::Path square, x;
        // Inset by 1 for the same reason: 1 to 17 plus the stroke covers 0 to 18.
        square.addRectangle (1.0f, 1.0f, 16.0f, 16.0f);
        x.startNewSubPath (5.0f, 5.0f);
        x.lineTo (13.0f, 13.0f);
        x.startNewSubPath (13.0f, 5.0f);
        x.lineTo (5.0f, 13.0f);
        return iconOf (square, dark ? kDarkGrey : juce::Colours::white, x,
                       dark ? juce::Colours::white : kDarkGrey, 18.0f);
    }
} // namespace

// edited must not be null and must outlive the form, because the callbacks write through it.
// authToken may be null; then no user name or picture is filled in and no listener is registered.
UploadDetailsForm::UploadDetailsForm (ServiceInfos& serviceInfos, UploadDetails* edited, AuthInfo* authToken,
                                      const Kind& formKind)
    : infos (serviceInfos), details (edited), token (authToken), kind (formKind),
      logoutButton ("Logout", juce::translate ("Logout")), okButton ("Ok", juce::translate ("Ok")),
      cancelButton ("Cancel", juce::translate ("Cancel"))
{
    setLookAndFeel (infos.accentLookAndFeel.get());
    logoutButton.setLookAndFeel (infos.accentLookAndFeel.get());
    cancelButton.setLookAndFeel (infos.accentLookAndFeel.get());
    okButton.setLookAndFeel (infos.strongAccentLookAndFeel.get());

    logo.setName (kind.logoName);
    logo.setImage (infos.logo,
                   juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    logoutButton.setButtonText (juce::translate ("Logout"));
    okButton.setButtonText (juce::translate ("Ok"));
    cancelButton.setButtonText (juce::translate ("Cancel"));

    const juce::Colour hint (135, 135, 135);
    titleEditor.setTextToShowWhenEmpty (juce::translate ("Title"), hint);
    tagsEditor.setTextToShowWhenEmpty (juce::translate ("Tags (comma separated)"), hint);
    descriptionEditor.setTextToShowWhenEmpty (juce::translate ("Description"), hint);
    descriptionEditor.setMultiLine (true, true);
    for (auto* editor : {&titleEditor, &tagsEditor, &descriptionEditor})
    {
        editor->setFont (juce::Font (15.0f, juce::Font::plain));
        editor->addListener (this);
    }
    // Ids start at 1 because a ComboBox keeps 0 for "nothing selected".
    for (int i = 0; i < kind.privacyChoices.size(); ++i)
        privacy.addItem (kind.privacyChoices[i], i + 1);
    privacy.addListener (this);
    for (auto* button : {&logoutButton, &okButton, &cancelButton})
        button->addListener (this);

    addAndMakeVisible (logo);
    addAndMakeVisible (logoutButton);
    addAndMakeVisible (okButton);
    addAndMakeVisible (cancelButton);
    if (kind.userImage)
    {
        userImage = std::make_unique<ImageURLComponent> ("userImage");
        addAndMakeVisible (*userImage);
    }
    addAndMakeVisible (username);
    addAndMakeVisible (titleEditor);
    if (kind.tags)
        addAndMakeVisible (tagsEditor);
    addAndMakeVisible (descriptionEditor);
    if (!kind.privacyChoices.isEmpty())
        addAndMakeVisible (privacy);

    if (kind.artwork)
    {
        // The button copies the drawables, so these temporaries may go at the end of the line.
        addButton.setImages (plusIcon (false).get(), plusIcon (true).get(), plusIcon (true).get());
        addButton.setTooltip ("Add Image");
        removeButton.setImages (removeIcon (false).get(), removeIcon (true).get(), removeIcon (true).get());
        removeButton.setTooltip ("Remove Image");
        addButton.addListener (this);
        removeButton.addListener (this);
        addAndMakeVisible (trackImage);
        // Added hidden: updateArtwork shows addButton when there is no picture, and mouseEnter
        // shows removeButton.
        addChildComponent (addButton);
        addChildComponent (removeButton);
        // Both are watched because removeButton lies over the image: moving onto it counts as
        // leaving the image.
        trackImage.addMouseListener (this, false);
        removeButton.addMouseListener (this, false);
    }

    if (token != nullptr)
    {
        username.setText (token->getUserName(), juce::dontSendNotification);
        if (userImage != nullptr)
            userImage->setURL (juce::URL (token->getUserPictureUrl()), {});
        // Keeps the name and picture in step with the token; the destructor must undo it, as the
        // token is not the form's own.
        token->addListener (this);
    }

    titleEditor.setText (details->title, true);
    // An empty title sends no change: its outline is set here.
    if (kind.artwork)
        textEditorTextChanged (titleEditor);
    tagsEditor.setText (details->tags.joinIntoString (","), true);
    descriptionEditor.setText (details->description, true);
    // Sent asynchronously so that it arrives after construction, when privacyChanged reaches the
    // derived form's override; sent at once, it would stop at this class.
    if (!kind.privacyChoices.isEmpty())
        privacy.setSelectedId (1, juce::sendNotificationAsync);

    if (kind.artwork)
        updateArtwork();

    setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    // Comes last because it runs resized, which places userImage and lays out by kind.
    setSize (298, 572);
}

UploadDetailsForm::~UploadDetailsForm()
{
    // Everything that could call back into the form is detached before its members go.
    stopTimer();
    if (token != nullptr)
        token->removeListener (this);
    // The look-and-feel objects belong to infos, so the form and its buttons let go of them here.
    for (auto* button : {&logoutButton, &okButton, &cancelButton})
        button->setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

UploadDetailsForm* UploadDetailsForm::show (std::unique_ptr<UploadDetailsForm> form,
                                            std::function<void (int result)> closed)
{
    if (form == nullptr)
        return nullptr;
    // The name and the raw pointer are taken before the move, which leaves form empty. The window
    // owns the form from then on, so the returned pointer is good only while the form stands; it
    // is null when no window came up.
    const auto title = form->infos.name;
    auto* shown = form.get();
    return showFormWindow (std::move (form), title, std::move (closed)) != nullptr ? shown : nullptr;
}

void UploadDetailsForm::resized()
{
    const int w = getWidth(), h = getHeight();
    logo.setBounds (60, 30, 180, 104);
    logoutButton.setBounds (w - 80, 174, 60, 20);
    // Derived forms lay out again after this. At 298 × 572 the description runs from 286 to 468,
    // privacy sits at 480 and the buttons at 514.
    descriptionEditor.setBounds (20, 286, w - 40, h - 390);
    privacy.setBounds (20, h - 92, w - 40, 14);
    const int half = (w - 60) / 2;
    okButton.setBounds (20, h - 58, half, 30);
    cancelButton.setBounds (half + 40, h - 58, half, 30);

    if (!kind.artwork)
    {
        username.setBounds (20, 174, w - 100, 30);
        titleEditor.setBounds (20, 214, w - 50, 20);
        tagsEditor.setBounds (20, 240, w - 50, 34);
        return;
    }

    if (userImage != nullptr)
        userImage->setBounds (20, 174, 30, 30);
    username.setBounds (55, 174, w - 140, 30);
    trackImage.setBounds (20, 214, 60, 60);
    // Lies exactly over the image, as only one of them has something to show at a time.
    addButton.setBounds (20, 214, 60, 60);
    // The image ends at 80 across and 274 down; 62 + 18 and 256 + 18 put the cross in its bottom
    // right corner.
    removeButton.setBounds (62, 256, 18, 18);
    titleEditor.setBounds (90, 214, w - 110, 20);
    tagsEditor.setBounds (90, 240, w - 110, 34);
}

void UploadDetailsForm::paint (juce::Graphics& g)
{
    if (!kind.artwork)
        return;

    // The outline lies one pixel outside the image: bounds of 20, 214, 60 × 60 give a frame of 19,
    // 213, 62 × 62, so the picture never covers it.
    const auto frame = trackImage.getBounds().expanded (1);
    g.setColour (findColour (juce::TextEditor::outlineColourId));
    g.drawRect (juce::jmax (0, frame.getX()), juce::jmax (0, frame.getY()), frame.getWidth(),
                frame.getHeight(), 1);
}

void UploadDetailsForm::buttonClicked (juce::Button* button)
{
    if (button == &okButton)
    {
        // With artwork, an empty title makes Ok do nothing; the red outline set in
        // textEditorTextChanged shows why. Forms without artwork accept an empty title.
        if (!(kind.artwork && details->title.isEmpty()))
            closeParentDialog (*this, 1);
    }
    else if (button == &cancelButton)
    {
        // Edits made so far stay in details, so whoever opened the form must go by the result: 1
        // for Ok, -1 for Cancel, -2 for Logout.
        closeParentDialog (*this, -1);
    }
    else if (button == &logoutButton)
    {
        // Only closes with its own code; the token is not touched here.
        closeParentDialog (*this, -2);
    }
    else if (button == &addButton)
    {
        chooseArtwork();
    }
    else if (button == &removeButton)
    {
        // Both are cleared, because updateArtwork counts either one as having a picture.
        details->useDefaultArtwork = false;
        details->artwork = juce::Image();
        updateArtwork();
    }
}

void UploadDetailsForm::chooseArtwork()
{
    if (chooseArtworkFile != nullptr)
    {
        useArtworkFile (chooseArtworkFile());
        return;
    }
    // The chooser is the form's: its callback runs only while the form stands.
    chooser = vice::makeFileChooser (juce::translate ("Choose file"), juce::File(), "*.png;*.jpg;*.jpeg;");
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [this] (const juce::FileChooser& closed) { useArtworkFile (closed.getResult()); });
}

void UploadDetailsForm::useArtworkFile (const juce::File& file)
{
    // An empty file means the chooser was closed without a choice, so the present artwork stays.
    if (file == juce::File())
        return;

    auto picture = juce::ImageFileFormat::loadFrom (file);
    // Cropped before it is stored, so details receives the square picture. A file that cannot be
    // read stores an invalid image, and unless the default artwork is in use the form then shows
    // the plus sign again.
    if (picture.isValid())
    {
        cropToSquare (picture);
        details->useDefaultArtwork = false;
    }
    details->artwork = picture;
    updateArtwork();
}

void UploadDetailsForm::textEditorTextChanged (juce::TextEditor& editor)
{
    const auto text = editor.getText();

    if (&editor == &titleEditor)
    {
        details->title = text;

        if (kind.artwork)
        {
            const bool empty = text.isEmpty();
            const juce::Colour red (0xffff0000);
            // The normal colour is taken from the look-and-feel and not from the editor, which
            // would hand back the red set here earlier.
            editor.setColour (juce::TextEditor::outlineColourId,
                              empty ? red : getLookAndFeel().findColour (juce::TextEditor::outlineColourId));
            editor.setColour (juce::TextEditor::focusedOutlineColourId,
                              empty ? red
                                    : getLookAndFeel().findColour (juce::TextEditor::focusedOutlineColourId));
        }
    }
    else if (&editor == &descriptionEditor)
    {
        details->description = text;
    }
    else if (&editor == &tagsEditor)
    {
        auto parts = juce::StringArray::fromTokens (text, ",", {});

        // A negative maxTags means no limit.
        if (details->maxTags >= 0)
        {
            // The extra tags use up part of the limit. With maxTags 5 and one extra tag, 4 are
            // left: "a,b,c,d,e,f" is cut to "a,b,c,d". If the extra tags alone reach the limit,
            // the user gets none.
            const int allowed = juce::jmax (0, details->maxTags - details->extraTags.size());
            if (parts.size() > allowed)
            {
                parts.removeRange (allowed, parts.size() - allowed);
                // Sets the text without a notification, as the shortened list is stored just below
                // and needs no second pass.
                editor.setText (parts.joinIntoString (","), false);
            }
        }

        details->tags = parts;
    }
}

void UploadDetailsForm::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &privacy)
        privacyChanged (privacy.getSelectedId());
}

void UploadDetailsForm::authInfoChanged (AuthInfo* changed)
{
    // Forms without a user picture keep the name the constructor set.
    if (userImage == nullptr)
        return;

    // A null or emptied token, as after a logout, clears both the picture and the name.
    const bool held = changed != nullptr && !changed->isEmpty();
    userImage->setURL (juce::URL (held ? changed->getUserPictureUrl() : juce::String()), {});
    username.setText (held ? changed->getUserName() : juce::String(), juce::sendNotification);
}

void UploadDetailsForm::updateArtwork()
{
    if (details->artwork.isValid() || details->useDefaultArtwork)
    {
        // removeButton is left as it is, since the mouse handlers decide when it shows.
        addButton.setVisible (false);
    }
    else
    {
        addButton.setVisible (true);
        removeButton.setVisible (false);
    }

    // The default artwork takes precedence over a stored image while its flag is set, which is why
    // choosing a readable file clears the flag.
    trackImage.setImage (details->useDefaultArtwork ? UploadTask::getDefaultArtwork (true)
                                                    : details->artwork);
}

void UploadDetailsForm::mouseEnter (const juce::MouseEvent& event)
{
    // A visible addButton means there is no picture, hence nothing to remove.
    if (!kind.artwork || addButton.isVisible())
        return;

    // The form also gets enter and exit events of its own, which must not count.
    if (event.eventComponent == &trackImage || event.eventComponent == &removeButton)
    {
        // Cancels the hiding begun when the pointer left the image for the button, or came back
        // from it.
        stopTimer();
        removeButton.setVisible (true);
    }
}

void UploadDetailsForm::mouseExit (const juce::MouseEvent& event)
{
    if (!kind.artwork || addButton.isVisible())
        return;

    // The delay of 200 ms bridges the step between image and button; hiding at once would take the
    // button away from under the pointer.
    if (event.eventComponent == &trackImage || event.eventComponent == &removeButton)
        startTimer (200);
}

void UploadDetailsForm::timerCallback()
{
    // JUCE timers repeat until stopped, and one run is enough here.
    stopTimer();
    removeButton.setVisible (false);
}

} // namespace remote_media
