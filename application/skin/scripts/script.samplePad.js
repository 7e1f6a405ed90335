// A pad of the audio edition.
function selkirtPadText(name) {
    return name === "" ? selkirtMessage("padEmpty") : name;
}
