// The look of a switched-off control: the element in grey, a little darker, keeping its transparency.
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
    // The canvas draws flat quads, so i_Model's third column is free: it holds the texture rectangle.
    v_Uv = mix(i_Model[2].xy, i_Model[2].zw, a_Uv);
    v_Color = i_Color;
    gl_Position = u_Projection * u_View * i_Model * vec4(a_Position.xy, 0.0, 1.0);
}
@fragment
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    vec4 c = texture(_MainTex, v_Uv) * v_Color;
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114)) * 0.8;
    o_Color = vec4(vec3(grey), c.a);
}
