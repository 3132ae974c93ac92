# Compiler settings shared by every target.

if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    message(FATAL_ERROR
        "g++ ${CMAKE_CXX_COMPILER_VERSION} miscompiles coroutines: it destroys a lambda's captures twice inside "
        "co_await. Build with clang-19, which ./run and 'cmake --preset release' select.")
endif()

set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_EXPORT_COMPILE_COMMANDS ON)
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/bin)

# Fused multiply-add stays off so that a seed gives the same run on every machine.
add_compile_options(-Wall -Wextra -Werror -Wno-missing-field-initializers -ffp-contract=off)
add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
# Each function and variable stands in a section of its own, so that code that nothing reaches is dropped one
# function at a time, and identical functions whose address no one takes are folded into one: less of the
# program to map at every start.
# A library that a package's flags name but nothing calls (Bullet's soft bodies) is not loaded at all.
add_compile_options(-ffunction-sections -fdata-sections)
add_link_options(-fuse-ld=mold -Wl,--gc-sections -Wl,--as-needed)
# Code the compiler knows to run once or seldom (static initialisers, type registration, cold paths) stands in
# output sections of its own, each gathered in one place, rather than beside the code that runs every frame.
add_link_options(-Wl,-z,keep-text-section-prefix)
include_directories(${PROJECT_SOURCE_DIR})

set(VANTOREL_SANITIZERS "" CACHE STRING "Comma-separated list for -fsanitize, for example address,undefined")
# Source coverage (scripts/coverage.sh): every program counts the lines it runs.
option(VANTOREL_COVERAGE "Instrument for clang's source coverage" OFF)
if(VANTOREL_COVERAGE)
    add_compile_options(-fprofile-instr-generate -fcoverage-mapping)
    add_link_options(-fprofile-instr-generate)
endif()
if(VANTOREL_SANITIZERS)
    add_compile_options(-fsanitize=${VANTOREL_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${VANTOREL_SANITIZERS})
elseif(NOT VANTOREL_COVERAGE)
    # The linker crashes folding instrumented code (the sanitizers' or the coverage counters), so only the plain
    # builds fold.
    add_link_options(-Wl,--icf=safe)
endif()

find_program(CCACHE ccache)
if(CCACHE)
    # Through the environment: ccache 4.7 takes no settings on its command line.
    set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env
        CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime ${CCACHE})
endif()
