#pragma once
// GL ES 3.0 for the drawing code only.

#include <GLES3/gl3.h>

#include <string>

namespace Engine::Gl {

/// Compiles and links a program; on failure logs the compiler's words and gives 0.
GLuint BuildProgram(const std::string& vertex, const std::string& fragment, const std::string& name);
/// The context exists (drawing code asks before touching GL).
bool Ready();

}  // namespace Engine::Gl
