// The GL ES 3.0 objects behind meshes, textures, render targets and the frame's batches.
// Every object remembers the context generation it was made in; after a new context it is remade.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>

namespace platform::gpu
{

// Bumped each time a context is created; 0 while there is none.
std::uint32_t ContextGeneration();
bool HasContext();
void OnContextCreated();
void OnContextDestroyed();

struct TextureObject
{
    GLuint id = 0;
    std::uint32_t generation = 0;
    ~TextureObject();
};

struct MeshObject
{
    GLuint vao = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLsizei indexCount = 0;
    std::uint64_t version = 0;
    std::uint32_t generation = 0;
    ~MeshObject();
};

// Compiles and links; 0 with a logged error on failure.
GLuint BuildProgram(const char* aVertex, const char* aFragment, const std::string& aName);

// Counts every draw call of the current frame.
void CountDrawCall(std::uint64_t aTriangles);
std::uint32_t& FrameDrawCalls();
std::uint64_t& FrameTriangles();

} // namespace platform::gpu
