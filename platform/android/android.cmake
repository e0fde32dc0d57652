# The Android build, run by the NDK from the Gradle project beside this file: the engine, the
# game and the entry glue as libgearbay.so, one per ABI. SDL2, SDL2_image, SDL2_mixer and
# pugixml come from their source releases, GL ES 2.0 and EGL from the NDK. No desktop program,
# tests, benchmarks or generator runs: Gradle packs the desktop build's asset folder.
include(FetchContent)

# Every static library ends up inside a shared one.
set(CMAKE_POSITION_INDEPENDENT_CODE ON)

# Android 15 devices may use 16 KiB pages; NDK r26 still aligns shared libraries to 4 KiB.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  string(APPEND CMAKE_SHARED_LINKER_FLAGS " -Wl,-z,max-page-size=16384")
endif()

# SDL stays a shared library of its own, packed as libSDL2.so beside libgearbay.so: linked in,
# its own JNI_OnLoad would clash with the game's. SDL2_image and SDL2_mixer are shared too, as
# SDL's own Android builds make them, so that they link that same SDL; pugixml and our
# libraries link in statically.
set(BUILD_SHARED_LIBS OFF CACHE BOOL "" FORCE)
set(SDL_SHARED ON CACHE BOOL "" FORCE)
set(SDL_STATIC OFF CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL_TESTS OFF CACHE BOOL "" FORCE)
# Game controllers over USB or Bluetooth need SDL's own Java classes, which the app does not have.
set(SDL_HIDAPI OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
set(SDL2_DISABLE_UNINSTALL ON CACHE BOOL "" FORCE)

# Pictures are PNG, sounds MP3: the built-in decoders (stb_image, minimp3), nothing else.
set(SDL2IMAGE_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_BACKEND_STB ON CACHE BOOL "" FORCE)
foreach(format AVIF JXL TIF WEBP)
  set(SDL2IMAGE_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2IMAGE_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_TESTS OFF CACHE BOOL "" FORCE)
set(SDL2IMAGE_INSTALL OFF CACHE BOOL "" FORCE)

set(SDL2MIXER_VENDORED OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MINIMP3 ON CACHE BOOL "" FORCE)
set(SDL2MIXER_MP3_MPG123 OFF CACHE BOOL "" FORCE)
foreach(format CMD FLAC GME MOD MIDI OPUS WAVPACK)
  set(SDL2MIXER_${format} OFF CACHE BOOL "" FORCE)
endforeach()
set(SDL2MIXER_SAMPLES OFF CACHE BOOL "" FORCE)
set(SDL2MIXER_INSTALL OFF CACHE BOOL "" FORCE)

set(PUGIXML_BUILD_TESTS OFF CACHE BOOL "" FORCE)

# Release tags, fetched shallow; the same versions as the desktop build's Debian packages or
# newer within their major version.
FetchContent_Declare(SDL2 GIT_REPOSITORY https://github.com/libsdl-org/SDL.git
                          GIT_TAG release-2.30.9 GIT_SHALLOW TRUE)
FetchContent_Declare(SDL2_image GIT_REPOSITORY https://github.com/libsdl-org/SDL_image.git
                                GIT_TAG release-2.8.2 GIT_SHALLOW TRUE)
FetchContent_Declare(SDL2_mixer GIT_REPOSITORY https://github.com/libsdl-org/SDL_mixer.git
                                GIT_TAG release-2.8.0 GIT_SHALLOW TRUE)
FetchContent_Declare(pugixml GIT_REPOSITORY https://github.com/zeux/pugixml.git
                             GIT_TAG v1.14 GIT_SHALLOW TRUE)
set(BUILD_SHARED_LIBS ON)
FetchContent_MakeAvailable(SDL2 SDL2_image SDL2_mixer)
unset(BUILD_SHARED_LIBS)
FetchContent_MakeAvailable(pugixml)

find_package(ZLIB REQUIRED)
find_package(Threads REQUIRED)

# The names the engine links against on the desktop, here for the libraries built above.
function(gearbay_android_library name)
  if(NOT TARGET ${name})
    add_library(${name} INTERFACE IMPORTED)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${ARGN}")
  endif()
endfunction()
gearbay_android_library(PkgConfig::SDL2 SDL2::SDL2)
gearbay_android_library(PkgConfig::SDL2_IMAGE SDL2_image)
gearbay_android_library(PkgConfig::SDL2_MIXER SDL2_mixer)
gearbay_android_library(PkgConfig::GLESV2 GLESv2)
gearbay_android_library(pugixml::pugixml pugixml-static)

add_subdirectory(${CMAKE_SOURCE_DIR}/engine ${CMAKE_BINARY_DIR}/engine)
add_subdirectory(${CMAKE_SOURCE_DIR}/Classes ${CMAKE_BINARY_DIR}/Classes)

# The JNI host backend: the engine builds it where it finds a desktop JDK; on Android jni.h is
# the NDK's and the VM is the app's own.
if(NOT TARGET gbjni)
  add_library(gbjni STATIC ${CMAKE_SOURCE_DIR}/engine/src/host/JniHostBackend.cpp
                           ${CMAKE_SOURCE_DIR}/engine/src/host/JniOnLoad.cpp)
  target_link_libraries(gbjni PUBLIC gbengine)
  target_compile_options(gbjni PRIVATE ${GEARBAY_WARNINGS})
  # The load hook is called by the VM only, so nothing in the library refers to it.
  target_link_options(gbjni INTERFACE "LINKER:--undefined=JNI_OnLoad")
endif()

# The entry glue defines gbglue, the library the activity loads as "gearbay"; without a
# CMakeLists.txt of its own, its sources are built here.
set(GEARBAY_ANDROID_GLUE_DIR ${CMAKE_CURRENT_LIST_DIR}/jni CACHE PATH "The native entry glue's folder")
set(_gearbay_glue ${GEARBAY_ANDROID_GLUE_DIR})
if(EXISTS ${_gearbay_glue}/CMakeLists.txt)
  add_subdirectory(${_gearbay_glue} ${CMAKE_BINARY_DIR}/glue)
endif()
if(NOT TARGET gbglue)
  file(GLOB _gearbay_glue_sources CONFIGURE_DEPENDS ${_gearbay_glue}/*.cpp)
  if(NOT _gearbay_glue_sources)
    message(FATAL_ERROR "No entry glue in ${_gearbay_glue}: nothing would call the game")
  endif()
  add_library(gbglue SHARED ${_gearbay_glue_sources})
  set_target_properties(gbglue PROPERTIES OUTPUT_NAME gearbay)
  target_compile_options(gbglue PRIVATE ${GEARBAY_WARNINGS})
  target_link_libraries(gbglue PRIVATE gbgame gbengine gbjni GLESv2 EGL android log)
  target_link_options(gbglue PRIVATE "LINKER:--no-undefined")
endif()
