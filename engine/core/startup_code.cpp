#include "engine/core/startup_code.hpp"

#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

namespace Engine {
namespace {

/// Read by the loader before the program's first instruction, or run once as it starts, and never after.
constexpr std::string_view kStartOnly[] = {".rela.dyn", ".text.startup", ".text.unlikely"};

struct Range {
    uintptr_t from = 0;
    uintptr_t to = 0;
};

uintptr_t ProgramLoadBias() {
    uintptr_t bias = 0;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* found) {
            *static_cast<uintptr_t*>(found) = info->dlpi_addr;
            return 1;  // The first object listed is the program itself.
        },
        &bias);
    return bias;
}

/// The program's start-only sections, by their place in memory, from the section headers in its file.
std::vector<Range> StartOnlySections() {
    std::vector<Range> ranges;
    std::FILE* file = std::fopen("/proc/self/exe", "rb");
    if (file == nullptr) {
        return ranges;
    }
    Elf64_Ehdr header{};
    std::vector<Elf64_Shdr> sections;
    std::vector<char> names;
    const bool read = std::fread(&header, sizeof header, 1, file) == 1 &&
                      std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 && header.e_ident[EI_CLASS] == ELFCLASS64 &&
                      header.e_shentsize == sizeof(Elf64_Shdr) && header.e_shstrndx < header.e_shnum &&
                      [&] {
                          sections.resize(header.e_shnum);
                          return std::fseek(file, static_cast<long>(header.e_shoff), SEEK_SET) == 0 &&
                                 std::fread(sections.data(), sizeof(Elf64_Shdr), sections.size(), file) ==
                                     sections.size();
                      }() &&
                      [&] {
                          const Elf64_Shdr& table = sections[header.e_shstrndx];
                          names.resize(table.sh_size + 1, '\0');
                          return std::fseek(file, static_cast<long>(table.sh_offset), SEEK_SET) == 0 &&
                                 std::fread(names.data(), 1, table.sh_size, file) == table.sh_size;
                      }();
    std::fclose(file);
    if (!read) {
        return ranges;
    }
    const uintptr_t bias = ProgramLoadBias();
    for (const Elf64_Shdr& section : sections) {
        if (section.sh_name >= names.size() - 1 || (section.sh_flags & SHF_ALLOC) == 0 ||
            (section.sh_flags & SHF_WRITE) != 0 || section.sh_type == SHT_NOBITS) {
            continue;
        }
        const std::string_view name(names.data() + section.sh_name);
        for (const std::string_view startOnly : kStartOnly) {
            if (name == startOnly) {
                ranges.push_back({bias + section.sh_addr, bias + section.sh_addr + section.sh_size});
            }
        }
    }
    return ranges;
}

}  // namespace

StartupCodeReleased ReleaseStartupCode() {
    StartupCodeReleased released;
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    for (const Range& range : StartOnlySections()) {
        // Only the pages wholly inside: the ones at the ends hold code or data of the sections beside.
        const uintptr_t from = (range.from + page - 1) / page * page;
        const uintptr_t to = range.to / page * page;
        // Read-only pages of the program's file, never written: letting them go loses nothing.
        if (to > from && madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED) == 0) {
            released.bytes += to - from;
            released.ranges.emplace_back(from, to);
        }
    }
    return released;
}

}  // namespace Engine
