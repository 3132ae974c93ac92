#pragma once
// The window, picture and GL libraries are opened at the first call into them (display_libraries.cpp), so that a
// program that never draws, decodes a picture or reads a whole sound does not load them or what they link.

#include <string>

namespace Engine::DisplayLibraries {

/// How many of the three have been opened so far in this process.
int Opened();

/// Opens all three, as drawing needs them. False, with the library and the loader's reason in `why`, when one does
/// not load; a call into a library that does not load ends the program instead.
bool OpenAll(std::string& why);

}  // namespace Engine::DisplayLibraries
