// The notification line.
function selkirtNotificationText(key) {
    return selkirtMessage(key);
}
