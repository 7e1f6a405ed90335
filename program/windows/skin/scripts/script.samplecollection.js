// The library browser.
function selkirtLibraryHint() {
    return selkirtMessage("libraryEmpty");
}
