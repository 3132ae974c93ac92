#pragma once
// The window, picture and GL libraries are opened at the first call into them (display_libraries.cpp), so that a
// program that never draws, decodes a picture or reads a whole sound does not load them or what they link.

namespace Engine::DisplayLibraries {

/// How many of the three have been opened so far in this process.
int Opened();

}  // namespace Engine::DisplayLibraries
