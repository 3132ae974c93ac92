# The commands that each folder's CMakeLists.txt uses to list its sources.

include(GoogleTest)

function(vantorel_precompiled_header name header)
    file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/${name}.cpp CONTENT "")
    add_library(${name} OBJECT ${CMAKE_BINARY_DIR}/${name}.cpp)
    target_link_libraries(${name} PRIVATE fmt::fmt)
    target_precompile_headers(${name} PRIVATE ${header} ${ARGN})
endfunction()

set(standard_headers
    <algorithm> <array> <atomic> <chrono> <cmath> <coroutine> <filesystem> <functional> <map> <memory> <mutex>
    <optional> <set> <span> <string> <unordered_map> <unordered_set> <variant> <vector> <fmt/core.h>)
vantorel_precompiled_header(precompiled ${standard_headers})
vantorel_precompiled_header(precompiled_tests ${standard_headers} <gmock/gmock.h> <gtest/gtest.h>)
# The tests' compile definitions (GTEST_HAS_PTHREAD) must be those the header was compiled with.
target_link_libraries(precompiled_tests PRIVATE GTest::gmock)

# Adds every folder at or below `root` that has a CMakeLists.txt.
function(vantorel_add_folders root)
    file(GLOB_RECURSE lists CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/${root}/CMakeLists.txt)
    foreach(list ${lists})
        cmake_path(GET list PARENT_PATH folder)
        add_subdirectory(${folder})
    endforeach()
endfunction()

# vantorel_layer(<name> [<layers below it>...]): the target that brings in all modules of a top-level folder.
function(vantorel_layer name)
    add_library(${name} INTERFACE)
    target_link_libraries(${name} INTERFACE ${ARGN} fmt::fmt Threads::Threads)
    set(VANTOREL_LAYER ${name})
    vantorel_add_folders(${name})
endfunction()

# Names a target for its folder: engine/scene gives engine_scene.
function(vantorel_folder_name result)
    file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
    string(REPLACE "/" "_" name ${folder})
    set(${result} ${name} PARENT_SCOPE)
endfunction()

# vantorel_module(SOURCES ... [LIBRARIES ...]): a folder of a layer. It is an object library, so that the linker
# never drops a class that only registers itself.
function(vantorel_module)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
    vantorel_folder_name(name)
    add_library(${name} OBJECT ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE fmt::fmt ${arg_LIBRARIES})
    target_precompile_headers(${name} REUSE_FROM precompiled)
    target_sources(${VANTOREL_LAYER} INTERFACE $<TARGET_OBJECTS:${name}>)
    foreach(library ${arg_LIBRARIES})
        target_link_libraries(${VANTOREL_LAYER} INTERFACE $<LINK_ONLY:${library}>)
    endforeach()
endfunction()

# Content that is made at build time (sounds, digests) lands here, in the same folders as under content/.
set(VANTOREL_BUILT_CONTENT ${CMAKE_BINARY_DIR}/content)
add_custom_target(built_content ALL)

# vantorel_program(<name> SOURCES ... LIBRARIES ...)
function(vantorel_program name)
    cmake_parse_arguments(arg "" "" "SOURCES;LIBRARIES" ${ARGN})
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE ${arg_LIBRARIES})
    target_precompile_headers(${name} REUSE_FROM precompiled)
    add_dependencies(${name} built_content)
endfunction()

# vantorel_tests(SOURCES ... LIBRARIES ... [EACH_IN_ITS_OWN_PROCESS]): tests/engine/scene gives the program
# tests_engine_scene. Each test runs in a process of its own, which is what resets the game's statics;
# `<program>.whole` also runs them all in one process, as a maintainer does by hand, where what one test leaves
# behind meets the next (tests/support/process_reset.hpp puts it back). EACH_IN_ITS_OWN_PROCESS leaves the whole
# run out, for a program whose tests still meet an earlier test's leftovers. WAITING_AT_EXIT turns the sanitizers'
# leak check off for a program whose tests may end while a task still waits for an answer on its way (a stand-in's
# answer comes the next frame): such a task's frame is kept by its own continuation and would be listed as lost.
function(vantorel_tests)
    cmake_parse_arguments(arg "EACH_IN_ITS_OWN_PROCESS;WAITING_AT_EXIT" "" "SOURCES;LIBRARIES" ${ARGN})
    vantorel_folder_name(name)
    add_executable(${name} ${arg_SOURCES})
    target_link_libraries(${name} PRIVATE test_support GTest::gmock ${arg_LIBRARIES})
    # Run whole, the binary puts back between two tests what its layers keep for the process.
    if(game IN_LIST arg_LIBRARIES)
        target_link_libraries(${name} PRIVATE game_process_reset framework_process_reset)
    elseif(framework IN_LIST arg_LIBRARIES)
        target_link_libraries(${name} PRIVATE framework_process_reset)
    endif()
    if(standins IN_LIST arg_LIBRARIES OR unanswered_stand_ins IN_LIST arg_LIBRARIES)
        target_link_libraries(${name} PRIVATE standins_process_reset)
    endif()
    target_precompile_headers(${name} REUSE_FROM precompiled_tests)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests/bin)
    add_dependencies(${name} built_content)
    if(arg_WAITING_AT_EXIT)
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES
                             PROPERTIES TIMEOUT 600 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    else()
        gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 120 NO_PRETTY_VALUES PROPERTIES TIMEOUT 600)
    endif()
    if(NOT arg_EACH_IN_ITS_OWN_PROCESS)
        add_test(NAME ${name}.whole COMMAND ${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
        # The reset drops what a test left waiting (a task on a timer that is gone, a dialog never answered), and
        # such a task's frame is kept by its own continuation: the leak check at the end of a whole run would list
        # every one. The sanitizers' other checks still run.
        set_tests_properties(${name}.whole PROPERTIES TIMEOUT 600 LABELS whole ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
    endif()
endfunction()
