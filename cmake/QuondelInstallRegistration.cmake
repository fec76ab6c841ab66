# Run by `cmake --install` (and by CPack's staging install): writes the D-Bus service file
# and the desktop entry for the program as installed, <prefix>/bin/quondel, quoted exactly
# as the program quotes its own registration (ServiceExecQuoted and DesktopExecQuoted in
# app/registration.cpp), so that a start of the installed program finds itself registered
# system-wide and writes nothing for the user.
#
# In: QUONDEL_DESKTOP_SOURCES, QUONDEL_REGISTRATION_WORK, QUONDEL_INSTALL_BINDIR,
# QUONDEL_INSTALL_DATADIR, and CMAKE_INSTALL_PREFIX as the installation sets it.

get_filename_component(_prefix "${CMAKE_INSTALL_PREFIX}" ABSOLUTE)
set(_program "${_prefix}/${QUONDEL_INSTALL_BINDIR}/quondel")
string(ASCII 1 _first_control)
string(ASCII 31 _last_control)
string(ASCII 127 _delete)
if(_program MATCHES "[${_first_control}-${_last_control}${_delete}]")
  message(FATAL_ERROR "The installation path ${_program} has a control character and cannot be registered")
endif()

# D-Bus: inside single quotes nothing is special; a quote is closed, escaped and reopened.
string(REPLACE "'" "'\\''" _service "${_program}")
set(QUONDEL_SERVICE_EXEC "'${_service}'")

# Desktop entry: inside double quotes '"', '`', '$' and '\' take a backslash and '%' is
# doubled; then the value is escaped as every string of the entry is ('\' as "\\").
string(REPLACE "\\" "\\\\" _desktop "${_program}")
string(REPLACE "\"" "\\\"" _desktop "${_desktop}")
string(REPLACE "`" "\\`" _desktop "${_desktop}")
string(REPLACE "$" "\\$" _desktop "${_desktop}")
string(REPLACE "%" "%%" _desktop "${_desktop}")
set(_desktop "\"${_desktop}\"")
string(REPLACE "\\" "\\\\" QUONDEL_DESKTOP_EXEC "${_desktop}")

# One work directory per destination, so that installations into other places at the same
# time (the tests make several) do not write each other's files.
string(MD5 _destination "$ENV{DESTDIR}${_prefix}")
set(_work "${QUONDEL_REGISTRATION_WORK}/${_destination}")
configure_file("${QUONDEL_DESKTOP_SOURCES}/Korvalent.Document.service.in" "${_work}/Korvalent.Document.service" @ONLY)
configure_file("${QUONDEL_DESKTOP_SOURCES}/quondel.desktop.in" "${_work}/quondel.desktop" @ONLY)
file(INSTALL "${_work}/Korvalent.Document.service"
     DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUONDEL_INSTALL_DATADIR}/dbus-1/services")
file(INSTALL "${_work}/quondel.desktop" DESTINATION "${CMAKE_INSTALL_PREFIX}/${QUONDEL_INSTALL_DATADIR}/applications")
file(REMOVE_RECURSE "${_work}")

# An installation straight into its place (not staged for a package, whose system runs
# these through its own triggers) brings the desktop's caches up to date, so that the file
# type and the icon are known at once. A missing tool is only a note.
if("$ENV{DESTDIR}" STREQUAL "")
  set(_share "${_prefix}/${QUONDEL_INSTALL_DATADIR}")
  find_program(_update_mime update-mime-database)
  find_program(_update_desktop update-desktop-database)
  find_program(_update_icons gtk-update-icon-cache)
  if(_update_mime)
    execute_process(COMMAND "${_update_mime}" "${_share}/mime" OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(_update_desktop)
    execute_process(COMMAND "${_update_desktop}" -q "${_share}/applications" OUTPUT_QUIET ERROR_QUIET)
  endif()
  if(_update_icons AND EXISTS "${_share}/icons/hicolor/index.theme")
    execute_process(COMMAND "${_update_icons}" -q -t "${_share}/icons/hicolor" OUTPUT_QUIET ERROR_QUIET)
  endif()
endif()
