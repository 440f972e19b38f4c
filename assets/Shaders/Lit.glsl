// Flat-shaded diffuse light: every face takes one tone, from the normal of the surface on screen.
@property _Color color 1 1 1 1
@property _MainTex texture white
@vertex
out vec3 v_World;
out vec2 v_Uv;
out vec4 v_Color;
void main() {
    vec4 world = i_Model * vec4(a_Position, 1.0);
    v_World = world.xyz;
    v_Uv = a_Uv;
    v_Color = i_Color;
    gl_Position = u_Projection * u_View * world;
}
@fragment
in vec3 v_World;
in vec2 v_Uv;
in vec4 v_Color;
void main() {
    // The world is left-handed (+z forward), hence dFdy x dFdx for the outward face normal.
    vec3 normal = normalize(cross(dFdy(v_World), dFdx(v_World)));
    float diffuse = max(dot(normal, u_LightDirection), 0.0);
    vec4 albedo = texture(_MainTex, v_Uv) * v_Color;
    o_Color = vec4(albedo.rgb * (u_AmbientColor.rgb + u_LightColor.rgb * diffuse), albedo.a);
}
