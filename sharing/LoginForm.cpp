/*
 * Leads the user through a login in two stages within one window: the connect button first, then
 * an editor with "Ok" in its place. Every button arrives in buttonClicked, and acceptCode and show
 * call it directly too, so a delivered code and an automatic connect take the path of a click.
 * "Ok" passes the text to the exchange, whose callback closes the parent dialog, and the dialog's
 * result then reaches the `closed` function given to show.
 */
#include "sharing/LoginForm.h"

#include "sharing/ModalDialogs.h"

namespace remote_media
{

LoginForm::LoginForm (ServiceInfos& infos, AuthInfo* authToken, const juce::String& word,
                      const juce::String& logoName)
    : serviceWord (word), logoView (std::make_unique<juce::ImageComponent> (logoName)),
      connectButton (juce::translate ("Connect to %s").replace ("%s", word), "Login"),
      okButton (juce::translate ("Ok"), "Ok"), cancelButton (juce::translate ("Cancel"), "Cancel"),
      token (authToken)
{
    setLookAndFeel (infos.accentLookAndFeel.get());
    connectButton.setLookAndFeel (infos.strongAccentLookAndFeel.get());
    okButton.setLookAndFeel (infos.strongAccentLookAndFeel.get());

    logoView->setImage (infos.logo,
                        juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    codeEditor.setMultiLine (true, true);
    codeEditor.setTextToShowWhenEmpty (
        juce::translate ("Paste %s code here or confirm access in web browser.").replace ("%s", word),
        juce::Colour (0xff808080));

    for (auto* button : {&connectButton, &okButton, &cancelButton})
        button->addListener (this);

    addAndMakeVisible (*logoView);
    addAndMakeVisible (connectButton);
    addChildComponent (okButton);
    addChildComponent (codeEditor);
    addAndMakeVisible (cancelButton);
    // Comes last because it triggers resized, which picks the layout by whether the connect button
    // is visible.
    setSize (298, 296);
}

LoginForm::~LoginForm()
{
    // The look-and-feels belong to the service's description, so the widgets let go of them before
    // they are destroyed.
    connectButton.setLookAndFeel (nullptr);
    okButton.setLookAndFeel (nullptr);
    setLookAndFeel (nullptr);
}

void LoginForm::resized()
{
    const int w = getWidth();
    logoView->setBounds (60, 40, 180, 104);

    if (connectButton.isVisible())
    {
        connectButton.setBounds (20, 199, w - 40, 50);
    }
    else
    {
        codeEditor.setBounds (20, 199, w - 90, 50);
        okButton.setBounds (w - 60, 199, 40, 50);
    }

    cancelButton.setBounds (20, 274, w - 40, 30);
}

void LoginForm::buttonClicked (juce::Button* button)
{
    if (button == &connectButton)
    {
        connectButton.setVisible (false);
        codeEditor.setVisible (true);
        okButton.setVisible (true);
        // Changing visibility does not change the size, so JUCE would not call this by itself, and
        // the editor and "Ok" have no bounds until it runs.
        resized();

        if (token != nullptr)
            token->openLoginPage();
    }
    else if (button == &okButton)
    {
        code = codeEditor.getText();
        if (token == nullptr)
        {
            closeParentDialog (*this, 1);
            return;
        }
        // The window stays responsive while the token host answers, and closes once the token holds what
        // came back; a second "Ok" meanwhile sends nothing more.
        okButton.setEnabled (false);
        codeEditor.setReadOnly (true);
        exchange.start (*token, code, [this] { closeParentDialog (*this, 1); });
    }
    else if (button == &cancelButton)
    {
        closeParentDialog (*this, -1);
    }
}

void LoginForm::acceptCode (const juce::String& newCode)
{
    codeEditor.setText (newCode, true);
    buttonClicked (&okButton);
}

LoginForm* LoginForm::show (std::unique_ptr<LoginForm> form, bool autoConnect,
                            std::function<void (int result)> closed)
{
    if (form == nullptr)
        return nullptr;
    if (autoConnect)
        form->buttonClicked (&form->connectButton);
    // Copied first, since the move below empties `form` and function arguments are evaluated in no
    // fixed order.
    const auto title = form->serviceWord;
    auto* shown = form.get();
    // The window owns the form from here on. When no window is made the form is already destroyed,
    // so null is returned instead of its stale address.
    return showFormWindow (std::move (form), title, std::move (closed)) != nullptr ? shown : nullptr;
}

} // namespace remote_media
