// The skin's dialog.
function selkirtDialogTitle(title) {
    return title;
}
