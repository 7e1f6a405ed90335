// Constant colours, one entry point each.
float4 mainOrange() : COLOR { return float4 (1, 0.8, 0, 1); }
float4 mainRed() : COLOR { return float4 (1, 0, 0, 1); }
float4 mainMagenta() : COLOR { return float4 (1, 0, 1, 1); }
