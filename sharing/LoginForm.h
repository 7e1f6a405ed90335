#pragma once

#include "sharing/AuthInfo.h"
#include "sharing/CodeExchange.h"
#include "sharing/TraversableWidgets.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace remote_media
{

/** A service's OAuth login: "Connect to …" opens the service's authorize page in the browser, then the
    code the page shows is pasted (or arrives through the program's address callback) and sent to the
    token. Results: 1 code sent, −1 cancelled, 0 window closed. Each service's login form is one of
    these with its service word and logo name. Message thread. */
class LoginForm : public juce::Component, private juce::Button::Listener
{
public:
    LoginForm (ServiceInfos& infos, AuthInfo* token, const juce::String& serviceWord,
               const juce::String& logoName);
    ~LoginForm() override;

    /** Shows the form in its window (showFormWindow, titled with its service word), first opening the
        authorize page when asked; returns at once, and `closed` is told the form's result when the window
        closes. The form shown, or null without a manager to keep its window. */
    static LoginForm* show (std::unique_ptr<LoginForm> form, bool autoConnect,
                            std::function<void (int result)> closed);

    /** Puts the code into the editor and sends it as "Ok" does. */
    void acceptCode (const juce::String& code);

    /** Hands the code to the form of the type that the top modal dialog holds; false when none shows. */
    template <typename Form> static bool deliverToModalForm (const juce::String& code)
    {
        auto* modal = juce::Component::getCurrentlyModalComponent();
        auto* window = dynamic_cast<juce::DialogWindow*> (modal);
        auto* form = dynamic_cast<Form*> (window != nullptr ? window->getContentComponent() : modal);
        if (form == nullptr && window == nullptr && modal != nullptr && modal->getNumChildComponents() > 0)
            form = dynamic_cast<Form*> (modal->getChildComponent (0));
        if (form == nullptr)
            return false;
        form->acceptCode (code);
        return true;
    }

    /** The last code sent to the token. */
    const juce::String& getCode() const noexcept { return code; }

    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;

    juce::String serviceWord;
    std::unique_ptr<juce::ImageComponent> logoView;
    TraversableTextButton connectButton, okButton;
    TraversableTextEditor codeEditor{"Auth Code"};
    TraversableTextButton cancelButton;
    juce::String code;
    AuthInfo* token = nullptr;
    /** Last: deleted first, it waits for a running exchange while the token and the widgets still stand. */
    CodeExchange exchange;

    JUCE_DECLARE_NON_COPYABLE (LoginForm)
};

} // namespace remote_media
