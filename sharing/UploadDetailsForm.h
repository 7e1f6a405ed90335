#pragma once

#include "sharing/ImageURLComponent.h"
#include "sharing/Service.h"
#include "sharing/TraversableWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace remote_media
{

/** The details of an upload asked of the user: title, tags, description, privacy, and on artwork forms the
    artwork, beside the account with "Logout". Edits the details in place. Modal results: 1 upload, −1
    cancel, −2 log out and ask again, 0 window closed. Each service's form is one of these with its choices
    and layout. Message thread. */
class UploadDetailsForm : public juce::Component,
                          protected juce::Button::Listener,
                          protected juce::TextEditor::Listener,
                          protected juce::ComboBox::Listener,
                          protected AuthInfo::Listener,
                          private juce::Timer
{
public:
    /** What a service's form holds beyond the plain form's children. */
    struct Kind
    {
        /** The artwork block, and "Ok" only with a title. */
        bool artwork = false;
        /** The account picture "userImage". */
        bool userImage = false;
        /** The "tags" editor. */
        bool tags = true;
        /** The privacy box's items (ids from 1), translated; none: no box. */
        juce::StringArray privacyChoices;
        /** The logo's component name. */
        juce::String logoName = "logo";
    };

    UploadDetailsForm (ServiceInfos& infos, UploadDetails* details, AuthInfo* token, const Kind& kind);
    ~UploadDetailsForm() override;

    /** Shows the form in its window (showFormWindow, titled with the service's name); returns at once, and
        `closed` is told the form's result when the window closes. The form shown, or null without a manager
        to keep its window. */
    static UploadDetailsForm* show (std::unique_ptr<UploadDetailsForm> form,
                                    std::function<void (int result)> closed);

    /** Asks for an artwork file ("Choose file", "*.png;*.jpg;*.jpeg;"); an empty file when none was chosen.
        Tests replace it; null opens the native file chooser, which returns at once and hands the file
        chosen to the form when it closes (nothing when the form has gone). */
    static std::function<juce::File()> chooseArtworkFile;

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    /** The service maps the privacy box's selected id to its details. */
    virtual void privacyChanged (int /*selectedId*/) {}

    void buttonClicked (juce::Button* button) override;
    void textEditorTextChanged (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;
    void authInfoChanged (AuthInfo* changed) override;
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Shows "add" or "remove" and the preview as the details' artwork says. */
    void updateArtwork();

    ServiceInfos& infos;
    UploadDetails* details;
    AuthInfo* token;
    Kind kind;

    juce::ImageComponent logo{"logo"};
    TraversableTextButton logoutButton, okButton, cancelButton;
    std::unique_ptr<ImageURLComponent> userImage;
    juce::Label username{"username"};
    TraversableTextEditor titleEditor{"title"}, tagsEditor{"tags"}, descriptionEditor{"description"};
    juce::ComboBox privacy{"privacy"};
    juce::ImageComponent trackImage{"trackImage"};
    juce::DrawableButton addButton{"add", juce::DrawableButton::ImageRaw};
    juce::DrawableButton removeButton{"remove", juce::DrawableButton::ImageRaw};

private:
    void timerCallback() override;
    void chooseArtwork();
    /** Takes the chosen file as the artwork; nothing for an empty file. */
    void useArtworkFile (const juce::File& file);

    /** The native chooser while it is open; it goes with the form. */
    std::unique_ptr<juce::FileChooser> chooser;

    JUCE_DECLARE_NON_COPYABLE (UploadDetailsForm)
};

} // namespace remote_media
