#pragma include("halvorn_include_fx.glsl");
// Bricks: each cell shows the picture at its centre, odd and even rows shifted apart.

void main()
{
    vec2 c = fxCoord();
    vec2 cell = vec2 (1.0 / (800.0 - 780.0 * intensity), 1.0 / (600.0 - 580.0 * parameter));
    float row = floor (c.y / cell.y);
    float shift = mod (row, 2.0) == 1.0 ? audioEnergy * cell.x : -audioEnergy * cell.x;
    float column = floor ((c.x + shift) / cell.x);
    gl_FragColor = fxSample ((vec2 (column, row) + 0.5) * cell);
}
