# The libraries of a WebAssembly build, compiled from the Debian source packages that
# `scripts/setup --web` fetched (build/debian-sources/sources.cmake names their folders, each
# named by its version). They build once into this build tree; the targets carry the names the
# native build gets from find_package and pkg-config, so the rest of the build is the same.
set(TWIN_WEB_SOURCES_FILE "${PROJECT_SOURCE_DIR}/build/debian-sources/sources.cmake"
    CACHE FILEPATH "The source folders of the web build's libraries (scripts/setup --web)")
if(NOT EXISTS "${TWIN_WEB_SOURCES_FILE}")
  message(FATAL_ERROR "${TWIN_WEB_SOURCES_FILE} is missing: run scripts/setup --web")
endif()
include("${TWIN_WEB_SOURCES_FILE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${TWIN_WEB_SOURCES_FILE}")
set(web_gen "${CMAKE_BINARY_DIR}/web-deps")

# Generated sources are written only when their text changes: a new time on an unchanged file
# would recompile and relink after every configure.
function(web_write path)
  set(text "")
  math(EXPR last "${ARGC} - 1")
  foreach(i RANGE 1 ${last})
    string(APPEND text "${ARGV${i}}")  # each piece whole: C text has semicolons
  endforeach()
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()

# Header-only and single-file libraries come from the host's Debian packages. Linking their
# folders (not /usr/include itself) keeps the host's other headers out of the wasm build.
set(web_include "${web_gen}/include")
file(MAKE_DIRECTORY "${web_include}/AL" "${web_include}/stb")
foreach(item nlohmann glm tiny_obj_loader.h)
  if(NOT EXISTS "${web_include}/${item}")
    file(CREATE_LINK "/usr/include/${item}" "${web_include}/${item}" SYMBOLIC)
  endif()
endforeach()
foreach(header stb_image.h stb_image_write.h)
  if(NOT EXISTS "${web_include}/stb/${header}")
    file(CREATE_LINK "/usr/include/stb/${header}" "${web_include}/stb/${header}" SYMBOLIC)
  endif()
endforeach()
# Emscripten's OpenAL has the extension functions but not OpenAL Soft's extension header.
foreach(header alext.h efx.h)
  file(READ "/usr/include/AL/${header}" text)
  string(REPLACE "#include \"alc.h\"" "#include <AL/alc.h>" text "${text}")
  string(REPLACE "#include \"al.h\"" "#include <AL/al.h>" text "${text}")
  set(entry "#ifndef AL_APIENTRY\n#define AL_APIENTRY\n#endif\n#ifndef ALC_APIENTRY\n")
  string(APPEND entry "#define ALC_APIENTRY\n#endif\n#include <AL/al.h>\n#include <AL/alc.h>\n")
  web_write("${web_include}/AL/${header}" "${entry}${text}")
endforeach()

add_library(web_headers INTERFACE)
target_include_directories(web_headers SYSTEM INTERFACE "${web_include}")
add_library(nlohmann_json::nlohmann_json ALIAS web_headers)
set(GLM_INCLUDE_DIR "${web_include}")
web_write("${web_gen}/stb.c" "#define STB_IMAGE_IMPLEMENTATION\n#include <stb_image.h>\n"
          "#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include <stb_image_write.h>\n")
add_library(web_stb STATIC "${web_gen}/stb.c")
target_include_directories(web_stb SYSTEM PUBLIC "${web_include}/stb")
add_library(PkgConfig::STB ALIAS web_stb)
add_library(web_threads INTERFACE)  # one thread in a browser page
add_library(Threads::Threads ALIAS web_threads)
# GL comes from Emscripten's WebGL 2 headers: engine/platform/web/epoxy/gl.h (on the include
# path of everything built after this file) only names the version.
add_library(web_epoxy INTERFACE)
add_library(PkgConfig::EPOXY ALIAS web_epoxy)
add_library(web_openal INTERFACE)
target_link_libraries(web_openal INTERFACE web_headers "-lopenal")
add_library(PkgConfig::OPENAL ALIAS web_openal)

web_write("${web_gen}/tinyobjloader.cpp"
          "#define TINYOBJLOADER_IMPLEMENTATION\n#include <tiny_obj_loader.h>\n")
add_library(web_tinyobjloader STATIC "${web_gen}/tinyobjloader.cpp")
target_link_libraries(web_tinyobjloader PUBLIC web_headers)
add_library(tinyobjloader::tinyobjloader ALIAS web_tinyobjloader)

# SDL2, with its Emscripten video, input and audio backends.
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_SDL2MAIN ON CACHE BOOL "" FORCE)
set(SDL_PTHREADS OFF CACHE BOOL "" FORCE)
set(SDL_THREADS OFF CACHE BOOL "" FORCE)
# Not as system headers: Emscripten puts its own SDL 1 headers on every include path, and
# only a plain -I comes before them.
add_subdirectory("${TWIN_WEB_SRC_libsdl2}" "${web_gen}/sdl2" EXCLUDE_FROM_ALL)

# Bullet: its collision module and the maths beneath it, each one unity file.
add_library(web_bullet STATIC "${TWIN_WEB_SRC_bullet}/src/btBulletCollisionAll.cpp"
                              "${TWIN_WEB_SRC_bullet}/src/btLinearMathAll.cpp")
target_include_directories(web_bullet SYSTEM PUBLIC "${TWIN_WEB_SRC_bullet}/src")
target_compile_options(web_bullet PRIVATE -w)
add_library(PkgConfig::BULLET ALIAS web_bullet)

# FreeType without the optional compressors and shapers (the game loads one TrueType font).
foreach(option FT_DISABLE_ZLIB FT_DISABLE_BZIP2 FT_DISABLE_PNG FT_DISABLE_HARFBUZZ
               FT_DISABLE_BROTLI)
  set(${option} ON CACHE BOOL "" FORCE)
endforeach()
add_subdirectory("${TWIN_WEB_SRC_freetype}" "${web_gen}/freetype" EXCLUDE_FROM_ALL SYSTEM)
add_library(PkgConfig::FREETYPE ALIAS freetype)

# libogg and libvorbis (decoding only).
set(SIZE16 int16_t)
set(USIZE16 uint16_t)
set(SIZE32 int32_t)
set(USIZE32 uint32_t)
set(SIZE64 int64_t)
set(USIZE64 uint64_t)
set(INCLUDE_INTTYPES_H 1)
set(INCLUDE_STDINT_H 1)
set(INCLUDE_SYS_TYPES_H 1)
configure_file("${TWIN_WEB_SRC_libogg}/include/ogg/config_types.h.in"
               "${web_gen}/ogg/include/ogg/config_types.h" @ONLY)
add_library(web_ogg STATIC "${TWIN_WEB_SRC_libogg}/src/bitwise.c"
                           "${TWIN_WEB_SRC_libogg}/src/framing.c")
target_include_directories(web_ogg SYSTEM PUBLIC "${TWIN_WEB_SRC_libogg}/include"
                                                 "${web_gen}/ogg/include")
set(vorbis_sources mdct smallft block envelope window lsp lpc analysis synthesis psy info floor1
                   floor0 res0 mapping0 registry codebook sharedbook lookup bitrate vorbisfile)
list(TRANSFORM vorbis_sources PREPEND "${TWIN_WEB_SRC_libvorbis}/lib/")
list(TRANSFORM vorbis_sources APPEND ".c")
add_library(web_vorbis STATIC ${vorbis_sources})
target_include_directories(web_vorbis SYSTEM PUBLIC "${TWIN_WEB_SRC_libvorbis}/include"
                           PRIVATE "${TWIN_WEB_SRC_libvorbis}/lib")
target_link_libraries(web_vorbis PUBLIC web_ogg)
target_compile_options(web_vorbis PRIVATE -w)
add_library(PkgConfig::VORBISFILE ALIAS web_vorbis)

# libmd: only its MD5 is used.
web_write("${web_gen}/md/config.h" "")
add_library(web_md STATIC "${TWIN_WEB_SRC_libmd}/src/md5.c")
target_include_directories(web_md SYSTEM PUBLIC "${TWIN_WEB_SRC_libmd}/include"
                           PRIVATE "${web_gen}/md")
add_library(PkgConfig::LIBMD ALIAS web_md)

# SQLite: Debian ships its source tree, whose one-file amalgamation is generated by the host's
# C compiler and tclsh, once per version.
set(sqlite_gen "${web_gen}/sqlite-${TWIN_WEB_VERSION_sqlite3}")
if(NOT EXISTS "${sqlite_gen}/sqlite3.c")
  message(STATUS "Generating the SQLite ${TWIN_WEB_VERSION_sqlite3} amalgamation")
  file(MAKE_DIRECTORY "${sqlite_gen}/work")
  execute_process(
    COMMAND env -u CFLAGS -u CC -u LDFLAGS CC=cc "${TWIN_WEB_SRC_sqlite3}/configure" --disable-tcl
            --disable-readline
    WORKING_DIRECTORY "${sqlite_gen}/work" OUTPUT_QUIET ERROR_VARIABLE out RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    execute_process(COMMAND make sqlite3.c sqlite3.h WORKING_DIRECTORY "${sqlite_gen}/work"
                    OUTPUT_QUIET ERROR_VARIABLE out RESULT_VARIABLE rc)
  endif()
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "SQLite amalgamation failed:\n${out}")
  endif()
  file(COPY "${sqlite_gen}/work/sqlite3.c" "${sqlite_gen}/work/sqlite3.h"
       DESTINATION "${sqlite_gen}")
  file(REMOVE_RECURSE "${sqlite_gen}/work")
endif()
add_library(web_sqlite STATIC "${sqlite_gen}/sqlite3.c")
target_include_directories(web_sqlite SYSTEM PUBLIC "${sqlite_gen}")
target_compile_definitions(web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION
                                              SQLITE_OMIT_DEPRECATED)
target_compile_options(web_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS web_sqlite)

# Stand-ins for what the web's toolchain lacks (GL's version queries, coroutine names).
include_directories(BEFORE SYSTEM "${PROJECT_SOURCE_DIR}/engine/platform/web")
