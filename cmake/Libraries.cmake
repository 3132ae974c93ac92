# Every outside library, as a target. All come from the packages in packages.txt.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(box2d REQUIRED)

pkg_check_modules(Bullet REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(Crypto REQUIRED IMPORTED_TARGET libcrypto)
pkg_check_modules(Curl REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(Fonts REQUIRED IMPORTED_TARGET freetype2 fontconfig)
pkg_check_modules(Gles REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(HttpServer REQUIRED IMPORTED_TARGET cpp-httplib)
pkg_check_modules(Icu REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
pkg_check_modules(OpenAl REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(Plist REQUIRED IMPORTED_TARGET libplist-2.0)
pkg_check_modules(Sdl REQUIRED IMPORTED_TARGET sdl2 SDL2_image)
pkg_check_modules(Sqlite REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(Yaml REQUIRED IMPORTED_TARGET yaml-cpp)
pkg_check_modules(Zlib REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(Video REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libswresample libavutil)
# The window, picture and GL libraries' headers without the libraries: engine/device opens them at the first call
# (display_libraries.cpp), so that a program that never draws does not load them and the sixty libraries they link.
add_library(display_headers INTERFACE)
target_include_directories(display_headers INTERFACE ${Sdl_INCLUDE_DIRS} ${Gles_INCLUDE_DIRS})
target_compile_options(display_headers INTERFACE ${Sdl_CFLAGS_OTHER} ${Gles_CFLAGS_OTHER})
find_package(litehtml REQUIRED)
# The package describes its headers on the static library only; the shared one, which we link, uses the same.
get_target_property(litehtml_includes litehtml-static INTERFACE_INCLUDE_DIRECTORIES)
set_target_properties(litehtml PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${litehtml_includes}"
                                          INTERFACE_COMPILE_DEFINITIONS LITEHTML_UTF8)
