# Installation (cmake --install BUILD --prefix PREFIX) and the Debian package (cpack -G DEB).
#
#   bin/                                   quondel, quondelctl, plotvane-sim, archive.exe
#   share/quondel/                         kvlib.kmb, quondel.html, quondel.DEU.html, quondel.DEU, suite/,
#                                          sample-suite.sh
#   share/applications/quondel.desktop     the desktop entry
#   share/mime/packages/quondel.xml        the type application/x-korvalent-project (*.kpj)
#   share/dbus-1/services/Korvalent.Document.service
#   share/icons/hicolor/scalable/...       the program's icon and the project file's
#   share/metainfo/                        the AppStream description
#   share/man/man1/, share/bash-completion/completions/
#
# The desktop entry and the D-Bus service file name the installed program by its absolute
# path, written when they are installed (so --prefix and the package's /usr both hold),
# quoted as the program quotes the same lines when it registers itself for a user
# (app/registration.cpp). The programs find share/quondel through the directory they run
# from (framework/core/installeddata.h).
include(GNUInstallDirs)

set(QUONDEL_DATADIR "${CMAKE_INSTALL_DATADIR}/quondel")

# archive_exe is the suite's archiving program, which the Archive command starts from PATH.
install(TARGETS quondel quondelctl plotvane-sim archive_exe RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

# The program's own data, found along TDIR in the build tree and through the prefix when
# installed.
install(FILES "${PROJECT_BINARY_DIR}/data/kvlib.kmb" DESTINATION "${QUONDEL_DATADIR}")
install(FILES "${PROJECT_BINARY_DIR}/data/quondel.html" "${PROJECT_BINARY_DIR}/data/quondel.DEU.html"
        DESTINATION "${QUONDEL_DATADIR}")
# Pictures and style sheets the help may refer to, kept beside the page.
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/help/" DESTINATION "${QUONDEL_DATADIR}"
        FILES_MATCHING PATTERN "*.png" PATTERN "*.svg" PATTERN "*.css")
if(QUONDEL_GERMAN_RESOURCE)
  install(FILES ${QUONDEL_GERMAN_RESOURCE} DESTINATION "${QUONDEL_DATADIR}")
endif()
install(DIRECTORY "${PROJECT_SOURCE_DIR}/data/suite/" DESTINATION "${QUONDEL_DATADIR}/suite")
# Makes a user's working copy of the sample suite and says what to set to use it.
install(PROGRAMS "${PROJECT_SOURCE_DIR}/tools/sample-suite.sh" DESTINATION "${QUONDEL_DATADIR}")

# The desktop: entry, file type, icons, AppStream, D-Bus activation.
set(desktop_sources "${PROJECT_SOURCE_DIR}/data/desktop")
install(FILES "${desktop_sources}/quondel-mime.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/mime/packages"
        RENAME quondel.xml)
install(FILES "${desktop_sources}/com.korvalent.quondel.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${PROJECT_SOURCE_DIR}/data/icons/quondel.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")
install(FILES "${PROJECT_SOURCE_DIR}/data/icons/quondel.svg"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes"
        RENAME application-x-korvalent-project.svg)
install(CODE "
  set(QUONDEL_DESKTOP_SOURCES \"${desktop_sources}\")
  set(QUONDEL_REGISTRATION_WORK \"${PROJECT_BINARY_DIR}/install-registration\")
  set(QUONDEL_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(QUONDEL_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${PROJECT_SOURCE_DIR}/cmake/QuondelInstallRegistration.cmake\")")

# Manual pages and the change log are installed compressed, as Debian keeps them.
find_program(QUONDEL_GZIP gzip)
# quondel_compressed(<source> <subdir> <output variable>): the build's <subdir>/<name>.gz of
# a source file (the file itself where gzip is missing), appended to the output variable.
function(quondel_compressed source subdir outputs)
  get_filename_component(name "${source}" NAME)
  set(output "${source}")
  if(QUONDEL_GZIP)
    set(output "${PROJECT_BINARY_DIR}/${subdir}/${name}.gz")
    add_custom_command(OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${PROJECT_BINARY_DIR}/${subdir}"
      COMMAND "${QUONDEL_GZIP}" -9 -n -c "${source}" > "${output}"
      DEPENDS "${source}" COMMENT "Compressing ${name}")
  endif()
  set(${outputs} ${${outputs}} "${output}" PARENT_SCOPE)
endfunction()

file(GLOB man_pages CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/data/man/*.1")
set(man_outputs "")
foreach(page IN LISTS man_pages)
  quondel_compressed("${page}" data/man man_outputs)
endforeach()
set(changelog "")
quondel_compressed("${PROJECT_SOURCE_DIR}/data/doc/changelog" data/doc changelog)
add_custom_target(quondel_compressed_docs ALL DEPENDS ${man_outputs} ${changelog})
install(FILES ${man_outputs} DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
# The package's copyright file and change log, where Debian keeps them.
install(FILES "${PROJECT_SOURCE_DIR}/data/doc/copyright" ${changelog} DESTINATION "${CMAKE_INSTALL_DATADIR}/doc/quondel")
# The command-line tool's completion.
install(FILES "${PROJECT_SOURCE_DIR}/data/completion/quondelctl"
        DESTINATION "${CMAKE_INSTALL_DATADIR}/bash-completion/completions")

# The Debian package: the same files under /usr, its dependencies read from the programs'
# shared libraries by dpkg-shlibdeps.
set(CPACK_PACKAGE_NAME "quondel")
set(CPACK_PACKAGE_VENDOR "Korvalent")
set(CPACK_PACKAGE_CONTACT "Korvalent <quondel@korvalent.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Korvalent Project Manager for the Tarnwick Office suite")
set(CPACK_PACKAGE_DESCRIPTION "Creates, opens, edits and saves the projects of the Tarnwick Office suite:
a primary directory and an ordered search list of libraries (.kpj files). It
makes a project the suite's active one, rewrites the schematic editor's
search-order file, keeps a running editor in step over D-Bus and serves its
project to other tools. quondelctl does the same work from the command line;
plotvane-sim is a stand-in schematic editor for trying it out.")
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION "devel")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded as a plug-in, so the libraries do not name it: the program's pictures are SVG.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# The help opens in the desktop's browser; the program lives on the user's session bus.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, dbus-user-session | dbus-x11")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_STRIP_FILES ON)
include(CPack)
