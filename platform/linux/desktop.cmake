# The desktop host's parts beside DesktopHost.cpp, which the program compiles itself.
add_library(gbdesktophost STATIC ${CMAKE_CURRENT_LIST_DIR}/ExitDialogue.cpp ${CMAKE_CURRENT_LIST_DIR}/UrlOpener.cpp)
target_include_directories(gbdesktophost PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_compile_options(gbdesktophost PRIVATE ${GEARBAY_WARNINGS})
target_link_libraries(gbdesktophost PUBLIC gbhostui gbengine PkgConfig::SDL2)
target_link_libraries(gearbay PRIVATE gbdesktophost)

# The two store pages the main menu opens. A neutral host by default: the real store's
# addresses are a release setting.
set(GEARBAY_DEVELOPER_URL "https://store.example/store/apps/developer?id=Quillfern"
    CACHE STRING "Web address of the page listing the maker's other games")
set(GEARBAY_APP_URL "https://store.example/store/apps/details?id=com.quillfern.Gearbay"
    CACHE STRING "Web address of the game's own store page, where it can be rated")
target_compile_definitions(gearbay PRIVATE GEARBAY_DEVELOPER_URL="${GEARBAY_DEVELOPER_URL}"
                                           GEARBAY_APP_URL="${GEARBAY_APP_URL}")

# The game's library may be added after this folder, and may define them itself.
function(_gearbay_store_urls_for_game)
  if(NOT TARGET gbgame)
    return()
  endif()
  get_target_property(_defs gbgame COMPILE_DEFINITIONS)
  get_target_property(_public gbgame INTERFACE_COMPILE_DEFINITIONS)
  if("${_defs};${_public}" MATCHES "GEARBAY_APP_URL")
    return()
  endif()
  target_compile_definitions(gbgame PRIVATE GEARBAY_DEVELOPER_URL="${GEARBAY_DEVELOPER_URL}"
                                            GEARBAY_APP_URL="${GEARBAY_APP_URL}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _gearbay_store_urls_for_game)
