// Uniforms of the two-sided transitions.
sampler2D textureA : register(s0);
sampler2D textureB : register(s1);
float progress;
