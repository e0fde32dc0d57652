# The browser build, configured with Debian's Emscripten (`emcmake cmake`): WebGL 1 through
# html5.h, no SDL. So far it builds the engine's files that need no desktop library, the game
# on top of them, the canvas and the sound backend with a check program each, and the particle
# file readers that stand in for pugixml and zlib; the engine's SDL and SDL_image parts get web
# counterparts next (README.md beside this file).

# Debian's Emscripten has a frozen cache and no network: a port (-sUSE_SDL=2, -sUSE_ZLIB,
# -sUSE_LIBPNG) would have to be downloaded and built, so none may be asked for.
set(GEARBAY_WEB_FLAGS -sUSE_SDL=0 -sMIN_WEBGL_VERSION=1 -sMAX_WEBGL_VERSION=1 -sFULL_ES2=1)

file(GLOB_RECURSE _gb_engine_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/src/*.cpp)
# Files that need a library the browser does not have.
set(_gb_engine_not_yet
    audio/MixerAudioBackend.cpp    # SDL_mixer
    platform/GlWindow.cpp          # SDL window and GL context
    platform/HeadlessPlatform.cpp  # an offscreen SDL window; a page always has its canvas
    platform/WindowPlatform.cpp    # SDL events
    host/JniHostBackend.cpp        # jni.h
    host/JniOnLoad.cpp
    scene/ParticleFileLibraries.cpp)  # pugixml and zlib: the browser's own readers are ParticleFileOwn.cpp
foreach(_gb_file IN LISTS _gb_engine_not_yet)
  list(REMOVE_ITEM _gb_engine_sources ${CMAKE_SOURCE_DIR}/engine/src/${_gb_file})
endforeach()

add_library(gbengine STATIC ${_gb_engine_sources})
target_include_directories(gbengine PUBLIC ${CMAKE_SOURCE_DIR}/engine/include
                                    PRIVATE ${CMAKE_SOURCE_DIR}/engine/src)
target_compile_options(gbengine PRIVATE ${GEARBAY_WARNINGS})
# libstb-dev's headers; the toolchain's root path would hide the host's /usr/include.
find_path(GEARBAY_STB_INCLUDE_DIR stb_image.h PATHS /usr/include/stb NO_CMAKE_FIND_ROOT_PATH REQUIRED)
target_include_directories(gbengine SYSTEM PRIVATE ${GEARBAY_STB_INCLUDE_DIR})

add_subdirectory(${CMAKE_SOURCE_DIR}/Classes ${CMAKE_BINARY_DIR}/Classes)
add_subdirectory(${CMAKE_SOURCE_DIR}/platform/common ${CMAKE_BINARY_DIR}/common)

# The canvas and its WebGL context, which the web platform holds.
add_library(gbweb STATIC ${CMAKE_CURRENT_LIST_DIR}/WebCanvas.cpp)
target_include_directories(gbweb PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(gbweb PRIVATE ${GEARBAY_WARNINGS})
target_link_libraries(gbweb PUBLIC gbengine)
target_link_options(gbweb PUBLIC ${GEARBAY_WEB_FLAGS})

# Opens the canvas and clears it every animation frame, reporting the sizes it keeps: what
# a browser on this machine does with WebGL 1 and the device pixel ratio, before the game
# runs there.
add_executable(gearbay-canvas-check ${CMAKE_CURRENT_LIST_DIR}/CanvasCheck.cpp)
target_compile_options(gearbay-canvas-check PRIVATE ${GEARBAY_WARNINGS})
target_link_libraries(gearbay-canvas-check PRIVATE gbweb)
configure_file(${CMAKE_CURRENT_LIST_DIR}/canvas-check.html ${CMAKE_BINARY_DIR}/canvas-check.html COPYONLY)

# The game itself: the page's canvas, Web Audio and the browser's host under the game, written
# beside the page and the asset packages it loads first.
add_executable(gearbay ${CMAKE_CURRENT_LIST_DIR}/main.cpp ${CMAKE_CURRENT_LIST_DIR}/WebPlatform.cpp
                       ${CMAKE_CURRENT_LIST_DIR}/WebHost.cpp ${CMAKE_CURRENT_LIST_DIR}/WebOptions.cpp)
set_target_properties(gearbay PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/site)
target_compile_options(gearbay PRIVATE ${GEARBAY_WARNINGS})
target_link_libraries(gearbay PRIVATE gbgame gbhostui gbweb gbwebaudio)
# The packages fill the in-memory file system before main; the game runs on after main
# returns; the asset set and its pictures grow the heap well past its start.
target_link_options(gearbay PRIVATE ${GEARBAY_WEB_FLAGS} -sFORCE_FILESYSTEM=1 -sEXIT_RUNTIME=0
                    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
                    "-sEXPORTED_FUNCTIONS=['_main','_gearbay_run_script']"
                    "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']")

# The web sound backend, and a program that exports its calls for audio-check.js.
add_library(gbwebaudio STATIC ${CMAKE_CURRENT_LIST_DIR}/WebAudioBackend.cpp)
target_include_directories(gbwebaudio PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(gbwebaudio PRIVATE ${GEARBAY_WARNINGS})
target_link_libraries(gbwebaudio PUBLIC gbengine)

add_executable(gearbay-audio-check ${CMAKE_CURRENT_LIST_DIR}/AudioCheck.cpp)
target_compile_options(gearbay-audio-check PRIVATE ${GEARBAY_WARNINGS})
target_link_libraries(gearbay-audio-check PRIVATE gbwebaudio)
# The check writes its sound into the in-memory file system and keeps running after main.
target_link_options(gearbay-audio-check PRIVATE ${GEARBAY_WEB_FLAGS} -sFORCE_FILESYSTEM=1
                    -sEXIT_RUNTIME=0 "-sEXPORTED_RUNTIME_METHODS=['FS','ccall']")
configure_file(${CMAKE_CURRENT_LIST_DIR}/audio-check.html ${CMAKE_BINARY_DIR}/audio-check.html COPYONLY)

include(${CMAKE_CURRENT_LIST_DIR}/package.cmake)
