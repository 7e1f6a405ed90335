// The library browser.
function selkirtLibraryHint() {
    return selkirtMessage("libraryEmpty");
}

// A double-clicked track goes onto the pad in focus when it is empty and inside the pack's grid (its
// "Focus" is its column times 65536 plus its row).
function selkirtLoadOnFocusedPad(track) {
    var focus = getIntegerControlState("fam(FocusedPad)[0x1].Focus");
    if (selkirtPadInGrid(Math.floor(focus / 65536), focus % 65536))
        selkirtLoadTrackOnEmptyPad("fam(FocusedPad)[0x1]", String(track));
}

// A double-clicked take opens its details: its name, length and description, played back, shared.
function selkirtShowRecordingDetails(recording) {
    dispatchStringControl("fam(Collection)[0x1].ShowRecordDetails", String(recording));
}

// A double-clicked pack becomes the session's: its grid, its pads and its tempo.
function selkirtOpenPack(pack) {
    dispatchIntegerControl("fam(Session)[0x1].SamplePackId", pack);
}

// A row's "x" deletes its take or its track; the collection asks first.
function selkirtDeleteRecording(recording) {
    dispatchIntegerControl("fam(Collection)[0x1].DeleteSessionRecorging", recording);
}

function selkirtDeleteTrack(track) {
    dispatchIntegerControl("fam(Collection)[0x1].DeleteSampleTrack", track);
}
