// The main screen.
function selkirtBodyLoaded() {
    selkirtLightPaneTab(selkirtState.pane);
    selkirtState.loaded = true;
}
