#pragma once

#include "sharing/FacebookUpload.h"
#include "sharing/UploadDetailsForm.h"

#include <memory>

namespace remote_media
{

/** The details of a Facebook share: the artwork form in Facebook's layout, 498 × 572, with the service
    mark in the accent band, the account line "<name> mixed a playlist on <application>", the message, the
    artwork, the title and the number of tracks. "Ok" waits for a title. Message thread. */
class FacebookUploadDetailsForm : public UploadDetailsForm
{
public:
    FacebookUploadDetailsForm (FacebookServiceInfos& infos, FacebookUploadDetails* details, AuthInfo* token);
    ~FacebookUploadDetailsForm() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    void authInfoChanged (AuthInfo* changed) override;

private:
    /** The height of the service mark: the accent band and the panel are laid out from it. */
    int markHeight() const;

    std::unique_ptr<juce::Drawable> mark;
    juce::Label tracksLabel;

    JUCE_DECLARE_NON_COPYABLE (FacebookUploadDetailsForm)
};

} // namespace remote_media
