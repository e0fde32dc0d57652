# What the desktop build does for the Android app: draws its launcher icons, which Gradle packs
# with the asset folder, and checks the Java host and the project files where no SDK is.
set(GEARBAY_ANDROID_RES "${CMAKE_BINARY_DIR}/android/res")
file(GLOB_RECURSE _sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tools/assets/icons/*.py
     ${CMAKE_SOURCE_DIR}/tools/assets/gbart/*.py ${CMAKE_SOURCE_DIR}/tools/assets/pictures/*.py)
set(_stamp ${CMAKE_CURRENT_BINARY_DIR}/android_icons.stamp)
add_custom_command(
  OUTPUT ${_stamp}
  COMMAND ${GEARBAY_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/launcher_icons.py --out ${GEARBAY_ANDROID_RES}
  COMMAND ${CMAKE_COMMAND} -E touch ${_stamp}
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/launcher_icons.py ${_sources}
  COMMENT "Drawing the Android launcher icons"
  VERBATIM)
add_custom_target(android_icons ALL DEPENDS ${_stamp})

if(GEARBAY_TESTS)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/android ${CMAKE_BINARY_DIR}/tests/android)
endif()
