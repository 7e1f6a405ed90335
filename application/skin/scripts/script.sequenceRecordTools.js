// The focused pad's record tools.
function selkirtRecordText(on) {
    return on ? selkirtMessage("recording") : "";
}
