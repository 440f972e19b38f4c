// UI elements: texture times colour, blended over what is below, in drawing order.
@property _Color color 1 1 1 1
@property _MainTex texture white
@blend alpha
@cull off
@zwrite off
@ztest always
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
    o_Color = texture(_MainTex, v_Uv) * v_Color;
}
