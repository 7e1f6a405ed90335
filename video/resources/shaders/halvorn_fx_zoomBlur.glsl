#pragma include("halvorn_include_fx.glsl");
// The effect zoomBlur.

void main()
{
    gl_FragColor = fxSample (fxCoord());
}
