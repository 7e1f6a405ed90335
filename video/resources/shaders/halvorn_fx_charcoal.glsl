#pragma include("halvorn_include_fx.glsl");
// The effect charcoal.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
