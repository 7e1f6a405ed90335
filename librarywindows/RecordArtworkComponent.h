#pragma once

#include "librarywindows/PackArtworkComponent.h"

namespace torvane_engine
{

/** The recording details dialog's artwork: the pack artwork's black square with the picture centred, kept
    in proportion and only scaled down; a click goes to the handler. Message thread. */
class RecordArtworkComponent : public PackArtworkComponent
{
public:
    using PackArtworkComponent::PackArtworkComponent;
};

} // namespace torvane_engine
