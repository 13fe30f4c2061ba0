/*
 * Holds the GLSL sources of the renderer's two programs and builds and deletes them. Both programs
 * share one fragment shader, so both vertex shaders must output vUv and vColor. BuildPrograms
 * stores ids and uniform locations in the GraphicsState, and DeletePrograms clears them again.
 */
#include "GraphicsState.h"

namespace platform::render_detail
{

namespace
{

// Attributes 3 to 6 are the four columns of each instance's model matrix. Light is computed per
// vertex: a normal of (0, 1, 0) under a light direction of (0, -1, 0) gets a diffuse factor of 1.
// With uUnlit at 1 the mix yields white, leaving aColor unchanged. The length test avoids dividing
// by zero.
const char* const kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
uniform vec3 uLightDir;
uniform vec3 uLight;
uniform vec3 uAmbient;
uniform float uUnlit;
out vec2 vUv;
out vec4 vColor;
void main()
{
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec3 n = mat3(model) * aNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : vec3(0.0, 0.0, -1.0);
    float diffuse = max(dot(n, -uLightDir), 0.0);
    vec3 lit = mix(uAmbient + uLight * diffuse, vec3(1.0), uUnlit);
    vColor = vec4(aColor.rgb * lit, aColor.a);
    vUv = aUv;
    gl_Position = uViewProj * model * vec4(aPosition, 1.0);
}
)";

// Has no model matrix, so positions must already be in the space uViewProj expects. The locations
// match those of the same attributes in the mesh shader.
const char* const kDynVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main()
{
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPosition, 1.0);
}
)";

const char* const kFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 oColor;
void main()
{
    oColor = texture(uTexture, vUv) * vColor;
}
)";

} // namespace

bool BuildPrograms(GraphicsState& aState)
{
    aState.mesh.id = gpu::BuildProgram(kMeshVertex, kFragment, "mesh");
    aState.dyn.id = gpu::BuildProgram(kDynVertex, kFragment, "unlit");
    // One program may have been built when the other failed. Its id stays in the state, where
    // DeletePrograms can find it.
    if (aState.mesh.id == 0 || aState.dyn.id == 0)
    {
        return false;
    }
    aState.mesh.viewProj = glGetUniformLocation(aState.mesh.id, "uViewProj");
    aState.mesh.lightDir = glGetUniformLocation(aState.mesh.id, "uLightDir");
    aState.mesh.light = glGetUniformLocation(aState.mesh.id, "uLight");
    aState.mesh.ambient = glGetUniformLocation(aState.mesh.id, "uAmbient");
    aState.mesh.unlit = glGetUniformLocation(aState.mesh.id, "uUnlit");
    aState.mesh.texture = glGetUniformLocation(aState.mesh.id, "uTexture");
    aState.dyn.viewProj = glGetUniformLocation(aState.dyn.id, "uViewProj");
    aState.dyn.texture = glGetUniformLocation(aState.dyn.id, "uTexture");
    return true;
}

void DeletePrograms(GraphicsState& aState)
{
    if (aState.mesh.id != 0)
    {
        glDeleteProgram(aState.mesh.id);
    }
    if (aState.dyn.id != 0)
    {
        glDeleteProgram(aState.dyn.id);
    }
    // Back to id 0, so a second call deletes nothing.
    aState.mesh = {};
    aState.dyn = {};
}

} // namespace platform::render_detail
