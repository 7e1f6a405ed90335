/*
 * Arranges and paints the share form in the service's own look. The accent band, the panel and the
 * upper controls are all placed from the height of the mark, so resized and paint must keep using
 * the same measures. The constructor replaces the base form's logo, fills the account line and
 * only then sets the size, which brings the first full layout. authInfoChanged refreshes the
 * picture and the account line when the grant changes.
 */
#include "sharing/FacebookUploadDetailsForm.h"

#include "program/ProgramAccessors.h"

namespace remote_media
{

namespace
{
    /** The service mark, 30 × 30: a white rounded square holding three bars of a level meter in the
        accent colour. Our own drawing. */
    std::unique_ptr<juce::Drawable> serviceMark (juce::Colour accent)
    {
        auto drawing = std::make_unique<juce::DrawableComposite>();
        auto square = std::make_unique<juce::DrawablePath>();
        juce::Path field;
        field.addRoundedRectangle (0.0f, 0.0f, 30.0f, 30.0f, 5.0f);
        square->setPath (field);
        square->setFill (juce::Colours::white);
        // The composite owns the children released to it and deletes them with itself.
        drawing->addAndMakeVisible (square.release());

        auto bars = std::make_unique<juce::DrawablePath>();
        juce::Path levels;
        // The bars share a bottom edge at 24 (12 + 12, 6 + 18, 9 + 15) and span 7 to 23, leaving 7
        // free on both sides of the 30 wide square.
        levels.addRectangle (7.0f, 12.0f, 4.0f, 12.0f);
        levels.addRectangle (13.0f, 6.0f, 4.0f, 18.0f);
        levels.addRectangle (19.0f, 9.0f, 4.0f, 15.0f);
        bars->setPath (levels);
        bars->setFill (accent);
        drawing->addAndMakeVisible (bars.release());
        drawing->setBoundingBox (juce::Rectangle<float> (0.0f, 0.0f, 30.0f, 30.0f));
        return drawing;
    }
} // namespace

FacebookUploadDetailsForm::FacebookUploadDetailsForm (FacebookServiceInfos& description,
                                                      FacebookUploadDetails* edited, AuthInfo* grant)
    : UploadDetailsForm (description, edited, grant, Kind{true, true, false, {}, "logo"}),
      mark (serviceMark (description.accentColour))
{
    // The mark in the band takes the place of the plain form's logo.
    removeChildComponent (&logo);
    addAndMakeVisible (*mark);

    const juce::Font titleFont (25.0f, juce::Font::plain);
    titleEditor.setFont (titleFont);
    // setFont affects only text entered later, so the title the base form already put in has to be
    // restyled as well.
    titleEditor.applyFontToAllText (titleFont);

    tracksLabel.setFont (juce::Font (15.0f, juce::Font::plain));
    // The details are read directly here, so they must not be null.
    tracksLabel.setText ("(" + juce::String (edited->slides.size()) + " tracks)", juce::dontSendNotification);
    addAndMakeVisible (tracksLabel);

    // The plain form set the account line before this form's own line existed.
    authInfoChanged (grant);
    // Comes last because it triggers resized, which needs the mark and the label in place.
    setSize (498, 572);
}

FacebookUploadDetailsForm::~FacebookUploadDetailsForm() = default;

int FacebookUploadDetailsForm::markHeight() const
{
    return mark->getHeight();
}

void FacebookUploadDetailsForm::resized()
{
    const int w = getWidth(), h = getHeight(), l = markHeight();
    mark->setTopLeftPosition (20, 3);
    // Centres the 20 high button in the band of l + 6: with l = 30 the band is 36 high and the
    // button sits at 8, with 8 left below.
    logoutButton.setBounds (w - 80, (l - 14) / 2, 60, 20);
    userImage->setBounds (40, l + 46, 40, 40);
    username.setBounds (80, l + 46, w - 140, l + 6);
    // Takes up the height that is left: it ends at h - 190 whatever l is, 20 above the artwork.
    descriptionEditor.setBounds (40, l + 106, w - 80, h - l - 296);
    trackImage.setBounds (40, h - 170, 80, 80);
    addButton.setBounds (trackImage.getBounds());
    // An 18 pixel square in the artwork's lower right corner.
    removeButton.setBounds (trackImage.getRight() - 18, trackImage.getBottom() - 18, 18, 18);
    titleEditor.setBounds (140, h - 160, w - 180, 35);
    tracksLabel.setBounds (140, h - 120, w - 180, 20);
    cancelButton.setBounds (w - 140, h - 70, 100, 30);
    okButton.setBounds (w - 260, h - 70, 100, 30);
}

void FacebookUploadDetailsForm::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight(), l = markHeight();
    g.fillAll (juce::Colour (0xffe9eaed));
    g.setColour (infos.accentColour);
    g.fillRect (0, 0, w, l + 6);

    // Starts 20 below the band and ends at h - 20, leaving the same margin on every side.
    const juce::Rectangle<int> panel (20, l + 26, w - 40, h - l - 46);
    g.setColour (juce::Colours::white);
    g.fillRect (panel);
    g.setColour (juce::Colour (0xffdfe0e4));
    g.drawRect (panel, 1);

    g.setColour (username.findColour (juce::TextEditor::outlineColourId));
    // Drawn one pixel outside the artwork, since the child component paints over its parent.
    g.drawRect (trackImage.getBounds().expanded (1), 1);
}

void FacebookUploadDetailsForm::authInfoChanged (AuthInfo* changed)
{
    // A missing token and an empty one look the same: no picture address and a blank line, so
    // nothing of a former account stays in the text.
    const bool held = changed != nullptr && !changed->isEmpty();
    userImage->setURL (juce::URL (held ? changed->getUserPictureUrl() : juce::String()), {});
    username.setText (held ? changed->getUserName() + " mixed a playlist on " +
                                 torvane_program::getApplicationName()
                           : juce::String(),
                      juce::sendNotification);
}

} // namespace remote_media
