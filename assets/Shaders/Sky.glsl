// Background gradient, drawn as a full-screen pass before the scene: bottom colour to top colour.
@property _TopColor color 0.45 0.7 0.95 1
@property _BottomColor color 0.85 0.92 1 1
@cull off
@zwrite off
@ztest always
@vertex
out float v_Height;
void main() {
    v_Height = a_Uv.y;
    gl_Position = u_Projection * u_View * i_Model * vec4(a_Position, 1.0);
}
@fragment
in float v_Height;
void main() {
    o_Color = mix(_BottomColor, _TopColor, v_Height);
}
