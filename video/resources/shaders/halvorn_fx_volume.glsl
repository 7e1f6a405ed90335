#pragma include("halvorn_include_fx.glsl");
// The effect volume.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
