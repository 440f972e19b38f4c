// Camera-facing particles: texture times colour, faded to a round spot, blended over the scene.
@property _Color color 1 1 1 1
@property _MainTex texture white
@blend alpha
@cull off
@zwrite off
@vertex
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    v_Uv = a_Uv;
    v_Color = i_Color;
    gl_Position = u_Projection * u_View * i_Model * vec4(a_Position, 1.0);
}
@fragment
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    float spot = 1.0 - smoothstep(0.4, 0.5, length(v_Uv - vec2(0.5)));
    vec4 c = texture(_MainTex, v_Uv) * v_Color;
    o_Color = vec4(c.rgb, c.a * spot);
}
