/*
 * Replaces four callbacks of an ImportReaders set with the pack, track, media and artwork
 * importers, keeps its other members as given, and installs the result over the set that was
 * installed before.
 */
#include "library/packs/PackReaders.h"

#include "library/packs/ArtworkImport.h"
#include "library/packs/PackDocumentReader.h"
#include "library/packs/TrackImport.h"

namespace torvane_engine
{

ImportReaders PackReaders::addTo (ImportReaders readers)
{
    readers.importDocument = &PackDocumentReader::importDocument;
    readers.importTrackDocument = &TrackImport::importTrackDocument;
    readers.importMediaFile = &TrackImport::importMediaFile;
    readers.importArtworkImage = &ArtworkImport::importArtworkImage;
    return readers;
}

void PackReaders::install()
{
    ImportReaders::install (addTo (ImportReaders::installed()));
}

} // namespace torvane_engine
