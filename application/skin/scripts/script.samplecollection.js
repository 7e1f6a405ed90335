// The library browser.
function selkirtLibraryHint() {
    return selkirtMessage("libraryEmpty");
}

// A double-clicked track goes onto the pad in focus when it is empty.
function selkirtLoadOnFocusedPad(track) {
    selkirtLoadTrackOnEmptyPad("fam(FocusedPad)[0x1]", String(track));
}
