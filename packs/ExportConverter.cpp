/*
 * Converts one audio file through a replaceable function held in a process-wide slot, with JUCE's
 * writers as the fallback. install and convert share that slot under one mutex. The fallback picks
 * a writer from the target's extension, opens the source, writes a temporary file and swaps it in
 * as the last step.
 */
#include "packs/ExportConverter.h"

#include "engine/graph/MediaReaderFactory.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>
#include <mutex>

namespace torvane_engine
{

namespace
{
    std::mutex& conversionLock()
    {
        static std::mutex lock;
        return lock;
    }

    // Built on first use, so it is ready however early install runs. Touch it only while holding
    // conversionLock.
    ExportConverter::Function& installedConversion()
    {
        static ExportConverter::Function conversion;
        return conversion;
    }

    std::unique_ptr<juce::AudioFormat> writerFormatFor (const juce::File& target)
    {
        // The extension keeps its dot and is lowered first, so "KICK.OGG" matches ".ogg".
        const auto extension = target.getFileExtension().toLowerCase();
        if (extension == ".flac")
            return std::make_unique<juce::FlacAudioFormat>();
        if (extension == ".ogg")
            return std::make_unique<juce::OggVorbisAudioFormat>();
        return {};
    }

    std::unique_ptr<juce::AudioFormatReader> readerFor (const juce::File& source)
    {
        if (auto* factory = MediaReaderFactory::getInstance())
            return std::unique_ptr<juce::AudioFormatReader> (
                factory->getFormatManager().createReaderFor (source));
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (source));
    }
} // namespace

void ExportConverter::install (Function conversion)
{
    const std::lock_guard<std::mutex> lock (conversionLock());
    installedConversion() = std::move (conversion);
}

bool ExportConverter::convert (const juce::File& source, const juce::File& target)
{
    // The function is copied under the lock and called after its release. A long conversion thus
    // doesn't hold up install, and a replacement made meanwhile affects only later calls.
    Function conversion;
    {
        const std::lock_guard<std::mutex> lock (conversionLock());
        conversion = installedConversion();
    }
    return conversion ? conversion (source, target, kExportSetting)
                      : convertWithJuce (source, target, kExportSetting);
}

bool ExportConverter::convertWithJuce (const juce::File& source, const juce::File& target, int setting)
{
    auto format = writerFormatFor (target);
    if (format == nullptr || !source.existsAsFile())
        return false;
    const auto reader = readerFor (source);
    // Written as a negated comparison so that a NaN rate is refused too.
    if (reader == nullptr || reader->numChannels == 0 || !(reader->sampleRate > 0.0))
        return false;

    // FLAC takes 16 or 24 bits; Ogg Vorbis ignores the depth.
    const auto bits = reader->bitsPerSample > 16 ? 24 : 16;
    const auto qualities = format->getQualityOptions();
    // Setting 10 with nine options becomes index 8; a format without options gets 0.
    const auto quality = qualities.isEmpty() ? 0 : juce::jlimit (0, qualities.size() - 1, setting);

    juce::TemporaryFile temporary (target);
    {
        // This inner scope destroys the writer, and with it the stream, before the size is
        // measured and the file renamed; until then data may be unflushed and the file still open.
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());
        if (!stream->openedOk())
            return false;
        std::unique_ptr<juce::AudioFormatWriter> writer (format->createWriterFor (
            stream.get(), reader->sampleRate, reader->numChannels, bits, {}, quality));
        // On a null writer the stream still belongs to the unique_ptr, which is why it is released
        // only after this check.
        if (writer == nullptr)
            return false;
        stream.release(); // the writer owns it now
        // The writer finishes the file as it goes.
        if (!writer->writeFromAudioReader (*reader, 0, -1))
            return false;
    }
    // An empty result counts as a failure. On each early return the temporary is deleted and the
    // target stays as it was.
    return temporary.getFile().getSize() > 0 && temporary.overwriteTargetFileWithTemporary();
}

} // namespace torvane_engine
