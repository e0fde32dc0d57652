# Installing the desktop game: the program, its assets, a launcher, the icon and the software
# centres' description, in the usual places under the prefix.
include(GNUInstallDirs)

set(GEARBAY_APP_ID "com.quillfern.Gearbay")
set(GEARBAY_PROJECT_LICENSE "LicenseRef-proprietary"
    CACHE STRING "SPDX expression of the game's licence, for the software centres")
set(_gearbay_assets_dest "${CMAKE_INSTALL_DATADIR}/gearbay/assets")

# Without assets beside it, the program looks here, from its own folder; a relative path, so
# that the install can be moved or staged under another prefix.
file(RELATIVE_PATH _gearbay_installed_assets "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_DATADIR}/gearbay/assets")
target_compile_definitions(gearbay PRIVATE GEARBAY_INSTALLED_ASSETS="${_gearbay_installed_assets}")

install(TARGETS gearbay RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The generated folder as it is, whatever it holds, but for the previews the game never loads
# and files a generator left half-written.
install(DIRECTORY "${GEARBAY_ASSET_DIR}/" DESTINATION "${_gearbay_assets_dest}"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                              WORLD_READ WORLD_EXECUTE
        PATTERN "previews" EXCLUDE
        PATTERN "*.tmp" EXCLUDE)

install(DIRECTORY "${GEARBAY_ICON_DIR}/hicolor" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons"
        FILE_PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ
        PATTERN "*.tmp" EXCLUDE)

# The launcher names the program by its full path, which is only known once the prefix is:
# `cmake --install --prefix` may give another one than the build was configured with.
# Bracket arguments keep any character of the folders' names out of the script's syntax.
install(CODE "
  set(GEARBAY_DESKTOP_TEMPLATE [==[${CMAKE_CURRENT_LIST_DIR}/${GEARBAY_APP_ID}.desktop.in]==])
  set(GEARBAY_INSTALL_BINDIR [==[${CMAKE_INSTALL_BINDIR}]==])
  set(GEARBAY_INSTALL_DATADIR [==[${CMAKE_INSTALL_DATADIR}]==])
  include([==[${CMAKE_CURRENT_LIST_DIR}/DesktopEntry.cmake]==])
")

function(_gearbay_xml_text out value)
  string(REPLACE "&" "&amp;" value "${value}")
  string(REPLACE "<" "&lt;" value "${value}")
  string(REPLACE ">" "&gt;" value "${value}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()
_gearbay_xml_text(GEARBAY_LICENSE_XML "${GEARBAY_PROJECT_LICENSE}")
_gearbay_xml_text(GEARBAY_HOMEPAGE_XML "${GEARBAY_DEVELOPER_URL}")
configure_file("${CMAKE_CURRENT_LIST_DIR}/${GEARBAY_APP_ID}.metainfo.xml.in"
               "${CMAKE_CURRENT_BINARY_DIR}/${GEARBAY_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${CMAKE_CURRENT_BINARY_DIR}/${GEARBAY_APP_ID}.metainfo.xml"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
