#pragma once
// The MD5 digest, which the packaged configuration is checked against. Written here rather than taken from a
// cryptography library: the game needs no other digest, and such a library's first use reads its own settings
// and loads its providers, which cost megabytes and milliseconds at every start for one checksum.

#include <array>
#include <cstdint>
#include <string_view>

namespace Vantorel {

/// The 16 bytes of the MD5 of `data`.
std::array<uint8_t, 16> Md5Digest(std::string_view data);

}  // namespace Vantorel
