# Run at install time: writes the launcher with the installed program's full path in Exec
# straight to where it goes (not through the build tree, which an install as root would leave
# files of root's in). Takes GEARBAY_DESKTOP_TEMPLATE, GEARBAY_INSTALL_BINDIR and
# GEARBAY_INSTALL_DATADIR; CMAKE_INSTALL_PREFIX is the prefix being installed to.

if(IS_ABSOLUTE "${GEARBAY_INSTALL_BINDIR}")
  set(_bindir "${GEARBAY_INSTALL_BINDIR}")
else()
  set(_bindir "${CMAKE_INSTALL_PREFIX}/${GEARBAY_INSTALL_BINDIR}")
endif()
if(IS_ABSOLUTE "${GEARBAY_INSTALL_DATADIR}")
  set(_datadir "${GEARBAY_INSTALL_DATADIR}")
else()
  set(_datadir "${CMAKE_INSTALL_PREFIX}/${GEARBAY_INSTALL_DATADIR}")
endif()
# A relative --prefix is taken from the folder the install runs in.
cmake_path(ABSOLUTE_PATH _bindir NORMALIZE)
cmake_path(ABSOLUTE_PATH _datadir NORMALIZE)
set(_program "${_bindir}/gearbay")

# A line break cannot be written in a launcher's value at all.
if(_program MATCHES "[\n\r]")
  message(FATAL_ERROR "gearbay: a launcher cannot name a program whose path has a line break: '${_program}'")
endif()

# Exec's own quoting: an argument with a reserved character goes in double quotes, with ", `,
# $ and \ escaped in them; a literal % is %%.
set(_exec "${_program}")
if(_exec MATCHES "[ \t\"'\\\\<>~|&;$*?#`()]")
  string(REPLACE "\\" "\\\\" _exec "${_exec}")
  string(REPLACE "\"" "\\\"" _exec "${_exec}")
  string(REPLACE "`" "\\`" _exec "${_exec}")
  string(REPLACE "$" "\\$" _exec "${_exec}")
  set(_exec "\"${_exec}\"")
endif()
string(REPLACE "%" "%%" _exec "${_exec}")
# Then the escaping of every string value, which readers undo first.
string(REPLACE "\\" "\\\\" GEARBAY_DESKTOP_EXEC "${_exec}")

cmake_path(GET GEARBAY_DESKTOP_TEMPLATE STEM LAST_ONLY _name)
set(_out "$ENV{DESTDIR}${_datadir}/applications/${_name}")
message(STATUS "Installing: ${_out}")
file(READ "${GEARBAY_DESKTOP_TEMPLATE}" _template)
file(CONFIGURE OUTPUT "${_out}" CONTENT "${_template}" @ONLY)
file(CHMOD "${_out}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
list(APPEND CMAKE_INSTALL_MANIFEST_FILES "${_out}")
