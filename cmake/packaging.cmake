# Install rules and the Debian package (cpack -G DEB).
include(GNUInstallDirs)

if(TARGET invoice-desk)
  install(TARGETS invoice-desk RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET escp-render)
  install(TARGETS escp-render RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()
if(TARGET invoice-desk-export)
  install(TARGETS invoice-desk-export RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/man/invoice-desk-export.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

set(INVOICEDESK_DATADIR ${CMAKE_INSTALL_DATADIR})
configure_file(${PROJECT_SOURCE_DIR}/packaging/invoice-desk-launch.in
               ${PROJECT_BINARY_DIR}/packaging/invoice-desk-launch @ONLY)
install(PROGRAMS ${PROJECT_BINARY_DIR}/packaging/invoice-desk-launch DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/packaging/invoice-desk.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
if(EXISTS ${PROJECT_SOURCE_DIR}/packaging/invoice-desk.png)
  install(FILES ${PROJECT_SOURCE_DIR}/packaging/invoice-desk.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)
endif()
if(EXISTS ${PROJECT_SOURCE_DIR}/books/new)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/books/new/ DESTINATION ${CMAKE_INSTALL_DATADIR}/invoice-desk/new-books)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/invoice-desk)

set(CPACK_PACKAGE_NAME invoice-desk)
set(CPACK_PACKAGE_VENDOR "Invoice Desk developers")
set(CPACK_PACKAGE_CONTACT "Invoice Desk developers <invoice-desk@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Small-business invoicing with ESC/P dot-matrix printing")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
# The shared libraries the binaries link come from dpkg-shlibdeps; the font is
# what the ESC/P renderer draws with.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-liberation")
# The export action of the desktop entry opens its folder with xdg-open.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
include(CPack)
