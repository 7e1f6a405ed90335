// The pane selector shows one pane at a time.
function selectPane(name) {
    selkirtState.pane = name;
    switchCase("pane", name);
}
