// The pane selector shows one pane at a time, and lights the tab of the pane shown.
var selkirtPaneTabs = { library: "tabLibrary", edit: "tabEdit", fx: "tabFx", video: "tabVideo" };

function selkirtLightPaneTab(name) {
    for (var pane in selkirtPaneTabs)
        setComponentsActive(selkirtPaneTabs[pane], pane === name);
}

function selectPane(name) {
    selkirtState.pane = name;
    switchCase("pane", name);
    selkirtLightPaneTab(name);
}
