#pragma once

#include "sharing/AccentLookAndFeel.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

namespace remote_media
{

class AuthInfo;

/** The account a service's grant belongs to: identifier, name, picture address and further values. Plain
    value. */
struct AuthAccount
{
    juce::String id, name, pictureUrl;
    juce::NamedValueSet properties;
};

/** The fixed description of one sharing service: its name, pictures, colours and OAuth parameters, and its
    account request. The client id and secret are the deployment's secrets: a service fills them only from
    its configuration, and they are never logged or shown. Made by its service, read from any thread. */
class ServiceInfos
{
public:
    virtual ~ServiceInfos() = default;

    /** Asks the service's account endpoint with the token; a new account (empty texts on failure). The
        calling thread: the token's account thread, or the caller of a reload off the message thread. */
    virtual std::unique_ptr<AuthAccount> requestAccount (AuthInfo& token) = 0;

    /** Makes the service's two looks from its colours: the plain one on the accent alone, or on the accent
        and the base colour; the strong one always on both. */
    void makeLookAndFeels (bool plainOnBase)
    {
        accentLookAndFeel = plainOnBase ? std::make_unique<AccentLookAndFeel> (accentColour, baseColour)
                                        : std::make_unique<AccentLookAndFeel> (accentColour);
        strongAccentLookAndFeel = std::make_unique<StrongAccentLookAndFeel> (accentColour, baseColour);
    }

    /** A picture of the text in white on a rounded field of the colour, our own drawing for a service's
        logo and glyphs. */
    static juce::Image drawLogo (int width, int height, juce::Colour colour, const juce::String& text)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        juce::Graphics g (image);
        g.setColour (colour);
        g.fillRoundedRectangle (image.getBounds().toFloat().reduced (1.0f), (float)height * 0.2f);
        g.setColour (juce::Colours::white);
        g.setFont ((float)height * 0.4f);
        g.drawText (text, image.getBounds(), juce::Justification::centred, false);
        return image;
    }

    /** The configuration's value of the key, or the fallback when it has none. */
    static juce::String valueOr (const juce::StringPairArray& configuration, const juce::String& key,
                                 const juce::String& fallback)
    {
        const auto value = configuration[key];
        return value.isNotEmpty() ? value : fallback;
    }

    juce::String name;
    juce::Image logo, darkIcon, lightIcon;
    juce::Colour accentColour, baseColour{0xff555555};
    /** The looks of the service's dialogs; null until made. Message thread. */
    std::unique_ptr<AccentLookAndFeel> accentLookAndFeel, strongAccentLookAndFeel;
    juce::String clientId, clientSecret, redirectUri, responseType, scope, state, authorizeUrl, tokenUrl,
        unusedText, revokeUrl;
};

} // namespace remote_media
