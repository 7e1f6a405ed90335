// The main screen.
function selkirtBodyLoaded() {
    selkirtLightPaneTab(selkirtState.pane);
    selkirtShowGridInUse();
    selkirtShowLinkButtonAsSet();
    selkirtShowColumnFx(selkirtFxColumn);
    selkirtState.loaded = true;
}
