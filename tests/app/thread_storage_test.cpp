// The program's static thread storage, which every thread it starts gets a cleared copy of: the parsers, the
// HTTP workers and the loopback server's threads each pay for all of it in resident memory.

#include <elf.h>
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

namespace {

/// The size of the program's thread storage segment, or -1 when the file is no 64-bit ELF file.
long long ThreadStorageBytes(const char* path) {
    std::ifstream file(path, std::ios::binary);
    Elf64_Ehdr header{};
    if (!file.read(reinterpret_cast<char*>(&header), sizeof header) || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_phentsize != sizeof(Elf64_Phdr)) {
        return -1;
    }
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    file.seekg(static_cast<std::streamoff>(header.e_phoff));
    if (!file.read(reinterpret_cast<char*>(segments.data()),
                   static_cast<std::streamsize>(segments.size() * sizeof(Elf64_Phdr)))) {
        return -1;
    }
    for (const auto& segment : segments) {
        if (segment.p_type == PT_TLS) {
            return static_cast<long long>(segment.p_memsz);
        }
    }
    return 0;
}

TEST(ThreadStorageTest, TheProgramGivesEachThreadOnlyAFewKilobytesOfStaticStorage) {
    const long long bytes = ThreadStorageBytes(VANTOREL_PROGRAM);
    ASSERT_GE(bytes, 0) << VANTOREL_PROGRAM << " could not be read";
    // The component lookups' remembered answers once stood here, a kilobyte for each asked type: 320 KB.
    EXPECT_LT(bytes, 16 * 1024);
}

}  // namespace
