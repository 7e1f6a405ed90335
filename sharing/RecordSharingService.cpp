#include "sharing/RecordSharingService.h"

#include "sharing/Manager.h"
#include "sharing/ServiceManager.h"

#include "packs/ExportConverter.h"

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

    /** A sharing service as the dialog reaches it: its wildcard and its upload, with the dialog's details
        carried over field by field. */
    class DialogService : public torvane_engine::RecordSharing::Service
    {
    public:
        explicit DialogService (const core::Ref<remote_media::Service>& serviceToUse) : service (serviceToUse)
        {
        }

        juce::String getFileWildcard() const override { return service->getFileWildcard(); }

        void upload (const torvane_engine::RecordSharing::UploadDetails& details) override
        {
            service->upload (RecordSharingService::toUploadDetails (details));
        }

    private:
        core::Ref<remote_media::Service> service;
    };

    RecordSharingService& theRecordSharingService()
    {
        static RecordSharingService service;
        return service;
    }
} // namespace

std::shared_ptr<torvane_engine::RecordSharing::Service>
RecordSharingService::getService (const juce::String& name, bool create)
{
    auto* manager = ServiceManager::getInstance();
    auto service =
        manager != nullptr ? manager->getService (name, create) : core::Ref<remote_media::Service>();
    if (!service)
        return nullptr;
    return std::make_shared<DialogService> (service);
}

remote_media::UploadDetails
RecordSharingService::toUploadDetails (const torvane_engine::RecordSharing::UploadDetails& given)
{
    remote_media::UploadDetails details;
    details.filePath = given.fileToUpload;
    details.sourceFilePath = given.sourceFile;
    details.title = given.title;
    details.description = given.description;
    details.artwork = given.artwork;
    details.useDefaultArtwork = given.noArtwork;
    details.showProgress = given.showProgress;
    details.showResult = given.thirdFlag;
    details.endCardSeconds = given.firstInteger;
    details.tags = given.texts;
    details.extraTags = given.tags;
    for (const auto& image : given.timedImages)
        details.slides.add ({image.firstText, image.secondText, (int)image.timeMs, image.image});
    details.maxTags = given.lastInteger;
    return details;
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
