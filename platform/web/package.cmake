# The page and what it downloads, all in build/web/site: index.html, the three asset packages
# and the few pictures the page shows before the game runs. The program's gearbay.js and
# gearbay.wasm go there beside them.
set(GEARBAY_WEB_SITE ${CMAKE_BINARY_DIR}/site)
file(MAKE_DIRECTORY ${GEARBAY_WEB_SITE})

# The asset folder is drawn here by the same generators as the desktop build's.
set(GEARBAY_ASSET_DIR ${CMAKE_BINARY_DIR}/assets)
set(GEARBAY_ICON_DIR ${CMAKE_BINARY_DIR}/icons)
file(MAKE_DIRECTORY ${GEARBAY_ASSET_DIR})
add_subdirectory(${CMAKE_SOURCE_DIR}/tools/assets ${CMAKE_BINARY_DIR}/tools/assets)
set(_gb_asset_stamps)
foreach(_gb_kind pictures sounds particles)
  if(TARGET ${_gb_kind})
    list(APPEND _gb_asset_stamps ${CMAKE_BINARY_DIR}/tools/assets/${_gb_kind}.stamp)
  endif()
endforeach()

set(_gb_packages)
foreach(_gb_set common 1x 2x)
  list(APPEND _gb_packages ${GEARBAY_WEB_SITE}/assets-${_gb_set}.data ${GEARBAY_WEB_SITE}/assets-${_gb_set}.js)
endforeach()
add_custom_command(
  OUTPUT ${_gb_packages}
  COMMAND ${GEARBAY_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/package_assets.py
          --packager ${EMSCRIPTEN_ROOT_PATH}/tools/file_packager.py
          --assets ${GEARBAY_ASSET_DIR} --out ${GEARBAY_WEB_SITE}
  DEPENDS ${_gb_asset_stamps} ${CMAKE_CURRENT_LIST_DIR}/package_assets.py
  COMMENT "Packing the assets for the page"
  VERBATIM)

# The title lettering at both densities, the menu's van that rides the progress bar and the
# icon, shown while the packages download.
set(_gb_page_files ${GEARBAY_WEB_SITE}/index.html ${GEARBAY_WEB_SITE}/title.png
                   ${GEARBAY_WEB_SITE}/title@2x.png ${GEARBAY_WEB_SITE}/rider.png
                   ${GEARBAY_WEB_SITE}/icon.png)
add_custom_command(
  OUTPUT ${_gb_page_files}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_LIST_DIR}/index.html ${GEARBAY_WEB_SITE}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy "${GEARBAY_ASSET_DIR}/main page/text.png" ${GEARBAY_WEB_SITE}/title.png
  COMMAND ${CMAKE_COMMAND} -E copy "${GEARBAY_ASSET_DIR}/@2x/main page/text.png" ${GEARBAY_WEB_SITE}/title@2x.png
  COMMAND ${CMAKE_COMMAND} -E copy "${GEARBAY_ASSET_DIR}/main page/car.png" ${GEARBAY_WEB_SITE}/rider.png
  COMMAND ${CMAKE_COMMAND} -E copy ${GEARBAY_ICON_DIR}/hicolor/64x64/apps/com.quillfern.Gearbay.png
          ${GEARBAY_WEB_SITE}/icon.png
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/index.html ${_gb_asset_stamps} ${CMAKE_BINARY_DIR}/tools/assets/icons.stamp
  COMMENT "Copying the page"
  VERBATIM)

add_custom_target(web_site ALL DEPENDS ${_gb_packages} ${_gb_page_files})
add_dependencies(web_site pictures icons)
