/*
 * Binds the static import functions for documents, tracks, media and artwork into a copy of the
 * reader table.
 */
#include "packs/PackReaders.h"

#include "packs/ArtworkImport.h"
#include "packs/PackDocumentReader.h"
#include "packs/TrackImport.h"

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
    // Starts from the table already in force, since a fresh one would lose entries set earlier.
    ImportReaders::install (addTo (ImportReaders::installed()));
}

} // namespace torvane_engine
