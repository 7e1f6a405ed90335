#pragma once

#include "sharing/Service.h"

#include "librarywindows/RecordSharing.h"

namespace remote_media
{

/** What the recording details dialog reaches of the sharing layer: the services of the service manager,
    and the transcoding manager's conversions and muxers. Installed at start-up and removed at shut-down,
    on the message thread. */
class RecordSharingService : public torvane_engine::RecordSharing
{
public:
    /** A new instance of the manager's service of the name (kept by the manager when create is set), or
        null when no service has that name. */
    std::shared_ptr<Service> getService (const juce::String& name, bool create) override;

    /** The dialog's details as the services take them. */
    static remote_media::UploadDetails
    toUploadDetails (const torvane_engine::RecordSharing::UploadDetails& details);

    /** Whether the transcoding manager converts files of the one extension into the other. */
    bool canConvert (const juce::String& sourceExtension, const juce::String& targetExtension) override;

    /** A muxer of the transcoding manager for the owner. Worker thread. */
    std::unique_ptr<Muxer> makeMuxer (MuxerOwner& owner) override;

    /** The pack export's conversion: a transcoder job from the source into the target's format, run
        without callback; true when the target was written whole, else the target is as it was. The
        export job's thread. */
    static bool convertForExport (const juce::File& source, const juce::File& target, int endCardSeconds);

    /** Installs the process's one implementation for the dialog, and the pack export's conversion. */
    static void install();

    /** Removes it again. */
    static void uninstall();
};

} // namespace remote_media
