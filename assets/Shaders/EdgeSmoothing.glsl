// Smooths the edges of a finished image where the device cannot afford a multisampled screen: a pixel on
// a steep change of brightness is blended along the edge's direction, which four diagonal neighbours give.
// Flat areas read back their own colour.
@property _MainTex texture white
@cull off
@zwrite off
@ztest always
@vertex
out vec2 v_Uv;
void main() {
    v_Uv = a_Uv;
    gl_Position = vec4(a_Position.xy, 0.0, 1.0);
}
@fragment
in vec2 v_Uv;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    vec2 texel = u_ScreenParams.zw;
    vec4 centre = texture(_MainTex, v_Uv);
    float nw = Luma(texture(_MainTex, v_Uv + vec2(-texel.x, texel.y)).rgb);
    float ne = Luma(texture(_MainTex, v_Uv + texel).rgb);
    float sw = Luma(texture(_MainTex, v_Uv - texel).rgb);
    float se = Luma(texture(_MainTex, v_Uv + vec2(texel.x, -texel.y)).rgb);
    float m = Luma(centre.rgb);
    float least = min(m, min(min(nw, ne), min(sw, se)));
    float most = max(m, max(max(nw, ne), max(sw, se)));
    // Along the edge: across the brightness gradient the four corners give.
    vec2 along = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));
    float damping = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + damping);
    along = clamp(along * scale, vec2(-8.0), vec2(8.0)) * texel;
    vec3 near = 0.5 * (texture(_MainTex, v_Uv - along * (1.0 / 6.0)).rgb +
                       texture(_MainTex, v_Uv + along * (1.0 / 6.0)).rgb);
    vec3 wide = 0.5 * near + 0.25 * (texture(_MainTex, v_Uv - along * 0.5).rgb +
                                     texture(_MainTex, v_Uv + along * 0.5).rgb);
    float wideLuma = Luma(wide);
    // A wide blend that leaves the neighbourhood's range has crossed a second edge: keep the near one.
    vec3 smoothed = wideLuma < least || wideLuma > most ? near : wide;
    o_Color = vec4(smoothed, centre.a);
}
