// Runs once every module is built.
function selkirtInited() {
    return selkirtState.loaded;
}
