#pragma include("halvorn_include_fx.glsl");
// The effect stripes.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
