// The main screen.
function selkirtBodyLoaded() {
    selkirtLightPaneTab(selkirtState.pane);
    selkirtReadGridInUse();
    selkirtState.loaded = true;
}
