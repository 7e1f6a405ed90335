// The effect rack.
var selkirtEffects = ["Filter", "Crusher", "Delay", "Reverb", "Flanger", "Phaser", "Roll", "Tremolo", "Noise", "Limiter"];
