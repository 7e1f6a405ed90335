// The main screen.
function selkirtBodyLoaded() {
    selkirtLightPaneTab(selkirtState.pane);
    selkirtShowGridInUse();
    selkirtState.loaded = true;
}
