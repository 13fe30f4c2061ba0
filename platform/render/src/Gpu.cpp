/*
 * Keeps a number for the current GL context, frees GL objects only within the context they came
 * from, builds shader programs and counts draw calls and triangles. Objects carry the generation
 * they were made in, and their destructors compare it with the current one. OnContextCreated and
 * OnContextDestroyed must therefore follow the real context's life.
 */
#include "Gpu.h"

#include "platform/core/Log.h"

#include <vector>

namespace platform::gpu
{
namespace
{
std::uint32_t gGeneration = 0;
// Kept apart from gGeneration, which returns to 0 when the context goes: a second context gets 2,
// so objects of the first do not match it.
std::uint32_t gNextGeneration = 1;
std::uint32_t gDrawCalls = 0;
std::uint64_t gTriangles = 0;
} // namespace

std::uint32_t ContextGeneration()
{
    return gGeneration;
}

bool HasContext()
{
    return gGeneration != 0;
}

void OnContextCreated()
{
    gGeneration = gNextGeneration++;
}

void OnContextDestroyed()
{
    gGeneration = 0;
}

// GL may give the same id out again in a new context, so deleting a stale one could destroy an
// unrelated texture.
TextureObject::~TextureObject()
{
    // Objects of an earlier context died with it.
    if (id != 0 && generation == gGeneration && gGeneration != 0)
    {
        glDeleteTextures(1, &id);
    }
}

MeshObject::~MeshObject()
{
    if (generation == gGeneration && gGeneration != 0)
    {
        if (vao != 0)
        {
            glDeleteVertexArrays(1, &vao);
        }
        if (vertexBuffer != 0)
        {
            glDeleteBuffers(1, &vertexBuffer);
        }
        if (indexBuffer != 0)
        {
            glDeleteBuffers(1, &indexBuffer);
        }
    }
}

namespace
{
GLuint Compile(GLenum aType, const char* aSource, const std::string& aName)
{
    GLuint shader = glCreateShader(aType);
    glShaderSource(shader, 1, &aSource, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Holds at least one zeroed char, so the text is a valid string even when the driver
        // reports no log.
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
        LogError("render", "shader " + aName + " does not compile: " + text.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GLuint BuildProgram(const char* aVertex, const char* aFragment, const std::string& aName)
{
    GLuint vs = Compile(GL_VERTEX_SHADER, aVertex, aName);
    // Compiled even if the vertex shader failed, so one call logs the errors of both.
    GLuint fs = Compile(GL_FRAGMENT_SHADER, aFragment, aName);
    if (vs == 0 || fs == 0)
    {
        if (vs != 0)
        {
            glDeleteShader(vs);
        }
        if (fs != 0)
        {
            glDeleteShader(fs);
        }
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // A shader attached to a program is only marked for deletion here; it goes when the program
    // does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE)
    {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> text(static_cast<std::size_t>(length > 0 ? length : 1));
        glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
        LogError("render", "shader " + aName + " does not link: " + text.data());
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void CountDrawCall(std::uint64_t aTriangles)
{
    ++gDrawCalls;
    gTriangles += aTriangles;
}

// Returned by reference so that a caller can reset the count; nothing here sets it back to zero.
std::uint32_t& FrameDrawCalls()
{
    return gDrawCalls;
}

std::uint64_t& FrameTriangles()
{
    return gTriangles;
}

} // namespace platform::gpu
