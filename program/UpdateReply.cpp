/*
 * Turns the service's XML answer into a reply: the body is checked for size, parsed, and the text
 * of each known element is unescaped. Unescaping collects raw bytes first and reads them as UTF-8
 * only at the end, since one character may span several escapes.
 */
#include "program/UpdateReply.h"

#include "foundation/vice/GuardedXmlParser.h"

namespace program
{
namespace
{
    constexpr int kMaxBodyBytes = 256 * 1024;
}

juce::String UpdateReply::decode (const juce::String& text)
{
    // Blanks are put in before the escapes are decoded, so a plus sent as "%2B" survives.
    const auto utf8 = text.replaceCharacter ('+', ' ').toStdString();
    juce::MemoryOutputStream bytes;

    for (size_t i = 0; i < utf8.size(); ++i)
    {
        const bool twoFollow = i + 2 < utf8.size();
        const auto digit = [&utf8] (size_t at)
        { return juce::CharacterFunctions::getHexDigitValue (static_cast<juce::juce_wchar> (utf8[at])); };
        const auto high = twoFollow ? digit (i + 1) : -1;
        const auto low = twoFollow ? digit (i + 2) : -1;

        if (utf8[i] == '%' && high >= 0 && low >= 0)
        {
            // "%C3%A9" adds the bytes C3 and A9, which only together read as "é".
            const auto byte = static_cast<char> ((high << 4) | low);

            if (byte == 0)
                break;

            bytes.writeByte (byte);
            i += 2;
        }
        else
        {
            bytes.writeByte (utf8[i]);
        }
    }

    return readUtf8Leniently (bytes.getData(), bytes.getDataSize());
}

juce::String UpdateReply::readUtf8Leniently (const void* data, size_t size)
{
    const auto* chars = static_cast<const char*> (data);

    if (size == 0)
        return {};

    // A single invalid byte sends the whole text, not just that byte, to the Latin-1 loop below.
    if (juce::CharPointer_UTF8::isValidString (chars, static_cast<int> (size)))
        return juce::String::fromUTF8 (chars, static_cast<int> (size));

    juce::String text;

    // The cast through unsigned char keeps byte E9 at 233 where char is signed.
    for (size_t i = 0; i < size; ++i)
        text += juce::String::charToString (
            static_cast<juce::juce_wchar> (static_cast<unsigned char> (chars[i])));

    return text;
}

UpdateReply UpdateReply::fromBody (const juce::String& body)
{
    UpdateReply reply;

    // A body of exactly 262144 bytes still passes.
    if (body.isEmpty() || body.getNumBytesAsUTF8() > kMaxBodyBytes)
    {
        reply.failed = true;
        return reply;
    }

    const auto root = vice::GuardedXmlParser::parse (body);

    if (root == nullptr)
    {
        reply.failed = true;
        return reply;
    }

    if (const auto* error = root->getChildByName ("error"))
        reply.error = decode (error->getAllSubText());

    if (const auto* message = root->getChildByName ("message"))
        reply.message = decode (message->getAllSubText());

    if (const auto* update = root->getChildByName ("update"))
    {
        // The element alone makes an offer; a missing child leaves its text empty.
        reply.updateAvailable = true;

        if (const auto* e = update->getChildByName ("version"))
            reply.version = decode (e->getAllSubText());
        if (const auto* e = update->getChildByName ("description"))
            reply.description = decode (e->getAllSubText());
        if (const auto* e = update->getChildByName ("link"))
            reply.link = decode (e->getAllSubText());
    }

    return reply;
}

} // namespace program
