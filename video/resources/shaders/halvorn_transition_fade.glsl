#pragma include("halvorn_include_finish_transition_fade.glsl");
// Fade, add, multiply and screen between the two sides, picked by the script's define.
