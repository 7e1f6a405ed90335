// A test fade from textureA to textureB by progress.
uniform sampler2D textureA;
uniform sampler2D textureB;
uniform float progress;

void main()
{
    vec2 uv = gl_TexCoord[0].st;
    gl_FragColor = mix (texture2D (textureA, uv), texture2D (textureB, uv), progress);
}
