// The video pane: the output and its preview.
var selkirtVideo = { outputId: "videoMaster", previewId: "videoMasterPreview" };
