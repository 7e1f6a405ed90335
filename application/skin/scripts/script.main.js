// The main screen.
function selkirtBodyLoaded() {
    selkirtState.loaded = true;
}
