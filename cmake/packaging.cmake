# Install rules and the Debian package (cpack -G DEB).
include(GNUInstallDirs)
# The version is INVOICEDESK_PACKAGE_VERSION, computed by version.cmake (included first).

set(INVOICEDESK_MAINTAINER "Invoice Desk developers <invoice-desk@example.org>")
set(docdir ${CMAKE_INSTALL_DATADIR}/doc/invoice-desk)
find_program(GZIP_EXECUTABLE gzip REQUIRED)
# Man pages and the changelog installed compressed as Debian has them: the
# highest compression and no name or time stamp in the header, so that the
# same text gives the same bytes.
function(invoicedesk_gzip source output)
  add_custom_command(OUTPUT ${output} COMMAND ${GZIP_EXECUTABLE} -9n -c ${source} > ${output}
                     DEPENDS ${source} VERBATIM)
endfunction()

if(TARGET invoice-desk)
  install(TARGETS invoice-desk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET escp-render)
  install(TARGETS escp-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET invoice-desk-export)
  install(TARGETS invoice-desk-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
# A stripped installation (cpack's) also drops the compiler's .comment and
# .note sections, as Debian's own packages do.
find_program(INVOICEDESK_STRIP NAMES ${CMAKE_STRIP} strip REQUIRED)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(binary invoice-desk escp-render invoice-desk-export)
      set(file \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/\${binary}\")
      if(EXISTS \"\${file}\")
        execute_process(COMMAND \"${INVOICEDESK_STRIP}\" --remove-section=.comment --remove-section=.note
                                \"\${file}\" COMMAND_ERROR_IS_FATAL ANY)
      endif()
    endforeach()
  endif()")

set(INVOICEDESK_DATADIR ${CMAKE_INSTALL_DATADIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/invoice-desk-launch.in
               ${PROJECT_BINARY_DIR}/packaging/invoice-desk-launch @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/invoice-desk-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/invoice-desk.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
# What software centres list: the AppStream metainfo, with this build's version and day.
invoicedesk_timestamp(INVOICEDESK_RELEASE_DATE "%Y-%m-%d")
configure_file(${PROJECT_SOURCE_DIR}/packaging/org.example.invoicedesk.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/packaging/org.example.invoicedesk.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/packaging/org.example.invoicedesk.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
# The icon, square, in each hicolor size.
file(GLOB icon_sizes RELATIVE ${PROJECT_SOURCE_DIR}/packaging/icons ${PROJECT_SOURCE_DIR}/packaging/icons/*)
foreach(size ${icon_sizes})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/icons/${size}/invoice-desk.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps)
endforeach()

set(compressed)
foreach(page invoice-desk escp-render invoice-desk-launch invoice-desk-export)
  invoicedesk_gzip(${PROJECT_SOURCE_DIR}/docs/man/${page}.1 ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  list(APPEND compressed ${PROJECT_BINARY_DIR}/packaging/${page}.1.gz)
endforeach()

# The Debian changelog of this build, dated by its commit (or by the build outside git).
if(INVOICEDESK_PACKAGE_VERSION MATCHES "~local$")
  set(INVOICEDESK_SOURCE_REVISION "a source tree outside git")
else()
  string(REGEX REPLACE ".*\\." "" revision "${INVOICEDESK_PACKAGE_VERSION}")
  set(INVOICEDESK_SOURCE_REVISION "commit ${revision}")
endif()
invoicedesk_timestamp(INVOICEDESK_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000")
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
invoicedesk_gzip(${PROJECT_BINARY_DIR}/packaging/changelog ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
list(APPEND compressed ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
add_custom_target(invoicedesk_compressed_docs ALL DEPENDS ${compressed})
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz ${PROJECT_SOURCE_DIR}/packaging/copyright
        DESTINATION ${docdir})
if(EXISTS ${PROJECT_SOURCE_DIR}/books/new)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/books/new/ DESTINATION ${CMAKE_INSTALL_DATADIR}/invoice-desk/new-books)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${docdir})

set(CPACK_PACKAGE_NAME invoice-desk)
set(CPACK_PACKAGE_VENDOR "Invoice Desk developers")
set(CPACK_PACKAGE_CONTACT "${INVOICEDESK_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${INVOICEDESK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small-business invoicing with ESC/P dot-matrix printing")
file(READ ${PROJECT_SOURCE_DIR}/packaging/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_VERSION ${INVOICEDESK_PACKAGE_VERSION})
# Debug symbols stay out of the package.
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries the binaries link come from dpkg-shlibdeps; Liberation
# Mono is what the ESC/P renderer draws with, DejaVu Sans a proportional face
# for the windows on a desktop that has no other.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation, fonts-dejavu-core")
# The export action of the desktop entry opens its folder with xdg-open and
# says why there was nothing to export with notify-send.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, libnotify-bin")
# Every time stamp in the package is the commit's (cpack reads SOURCE_DATE_EPOCH).
configure_file(${PROJECT_SOURCE_DIR}/cmake/cpack_source_date.cmake.in
               ${PROJECT_BINARY_DIR}/packaging/cpack_source_date.cmake @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/packaging/cpack_source_date.cmake)
include(CPack)
