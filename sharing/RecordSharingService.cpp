#include "sharing/RecordSharingService.h"

#include "sharing/Manager.h"

#include "library/packs/ExportConverter.h"

namespace remote_media
{

namespace
{
    /** The dialog's muxer owner, as the transcoding muxers ask it. */
    class DialogMuxerOwner : public transcode::MuxerOwner
    {
    public:
        explicit DialogMuxerOwner (torvane_engine::RecordSharing::MuxerOwner& ownerToUse) : owner (ownerToUse)
        {
        }

        void setMuxProgress (double progress) override { owner.progress (progress); }
        bool keepAudioFile() override { return owner.keepAudioSource(); }
        bool useAVFoundation() override { return owner.usePlatformMuxer(); }

    private:
        torvane_engine::RecordSharing::MuxerOwner& owner;
    };

    /** A transcoding muxer with the owner it reports to. */
    class DialogMuxer : public torvane_engine::RecordSharing::Muxer
    {
    public:
        explicit DialogMuxer (torvane_engine::RecordSharing::MuxerOwner& dialogOwner)
            : owner (dialogOwner), muxer (transcode::Manager::getInstance().createMuxer (owner))
        {
        }

        void setMode (int mode) override { muxer->setCompletionMode (mode); }
        void mux (const juce::File& audioFile, const juce::File& videoFile) override
        {
            muxer->mux (audioFile, videoFile);
        }

    private:
        DialogMuxerOwner owner;
        std::unique_ptr<transcode::Muxer> muxer;
    };

    RecordSharingService& theRecordSharingService()
    {
        static RecordSharingService service;
        return service;
    }
} // namespace

std::shared_ptr<torvane_engine::RecordSharing::Service> RecordSharingService::getService (const juce::String&,
                                                                                          bool)
{
    return nullptr;
}

bool RecordSharingService::canConvert (const juce::String& sourceExtension,
                                       const juce::String& targetExtension)
{
    return transcode::Manager::getInstance().canTranscode (sourceExtension, targetExtension);
}

std::unique_ptr<torvane_engine::RecordSharing::Muxer> RecordSharingService::makeMuxer (MuxerOwner& owner)
{
    return std::make_unique<DialogMuxer> (owner);
}

bool RecordSharingService::convertForExport (const juce::File& source, const juce::File& target,
                                             int endCardSeconds)
{
    // Written beside the target and renamed over it, so a failed job leaves no half-written file.
    juce::TemporaryFile temporary (target);
    auto job =
        transcode::Manager::getInstance().createTranscoder (source, temporary.getFile(), endCardSeconds, {});
    const bool converted = job != nullptr && job->run (nullptr, nullptr);
    job.reset();
    return converted && temporary.overwriteTargetFileWithTemporary();
}

void RecordSharingService::install()
{
    torvane_engine::RecordSharing::setInstance (&theRecordSharingService());
    torvane_engine::ExportConverter::install (&RecordSharingService::convertForExport);
}

void RecordSharingService::uninstall()
{
    if (torvane_engine::RecordSharing::getInstance() == &theRecordSharingService())
    {
        torvane_engine::RecordSharing::setInstance (nullptr);
        torvane_engine::ExportConverter::install ({});
    }
}

} // namespace remote_media
