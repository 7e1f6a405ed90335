// Shared declarations of the single-input effects.
sampler2D textureA : register(s0);
float intensity;
float parameter;
