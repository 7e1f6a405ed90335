#pragma once

#include "foundation/core/Ref.h"

#include <juce_core/juce_core.h>

namespace remote_media
{

class Service;

/** One track or folder of a sharing service, named by a "remote-track://" address. Plain value. */
struct RemoteTrack
{
    bool isValid = true;
    /** The service that made the record. */
    core::Ref<Service> service;
    /** The address that identifies the track or folder. */
    juce::String identityUrl;
    /** The place in the service's browse tree: a track's folder path, "/" and its id; a folder's address. */
    juce::String url;
    /** The address to hand to getRemoteTrackURL for playing. */
    juce::String playableUrl;
    juce::String title;
    /** A folder whose children are tracks, respectively folders; both false for a track. */
    bool holdsTracks = false, holdsFolders = false;
    /** Further values, such as "artist" and "title". */
    juce::NamedValueSet properties;
};

/** One page of a service's tracks and folders. Plain value. */
struct RemoteTrackList
{
    juce::Array<RemoteTrack> tracks;
    /** A text no service sets. */
    juce::String text;
    /** The number of entries the service holds, -1 when it does not know. */
    int total = 0;
    /** The position of the first of the tracks in the service's list. */
    int offset = 0;
};

/** Told the progress of a browse's requests (context, bytes done, bytes in total); false stops them. */
using BrowseProgressCallback = bool (*) (void* context, int done, int total);

} // namespace remote_media
