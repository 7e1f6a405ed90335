// A pad of the video edition.
function selkirtVideoPadText(name) {
    return name === "" ? selkirtMessage("padEmpty") : name;
}
