// The main screen.
function selkirtBodyLoaded() {
    selkirtLightPaneTab(selkirtState.pane);
    selkirtShowGridInUse();
    selkirtShowLinkButtonAsSet();
    selkirtState.loaded = true;
}
