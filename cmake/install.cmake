# `make install` and `make deb`: the program in bin/, its resource tree in share/mousecfg/ (where the
# program looks for it beside its own bin/), a desktop entry and icon, and the udev rule that lets the
# logged-in user reach the mice (read from lib/udev/rules.d under the prefixes /usr and /usr/local).
include(GNUInstallDirs)

# What an install takes, built by `make install` and `make deb` without the tests.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)

install(TARGETS mousecfg RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# The program looks for its tree there (kInstalledDataFolder, src/platform/fs/fs.h). The catalogue
# ships only as its archive; the program extracts it into the user's folder.
install(DIRECTORY ${CMAKE_BINARY_DIR}/res DESTINATION ${CMAKE_INSTALL_DATADIR}/mousecfg
  REGEX "/res/Home/Icons/Ndevice\\.json$" EXCLUDE)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/mousecfg.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/res/mousecfg.png
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/128x128/apps)

set(udev_rule ${CMAKE_BINARY_DIR}/70-mousecfg.rules)
add_custom_command(OUTPUT ${udev_rule}
  COMMAND $<TARGET_FILE:udev-rule> ${CMAKE_SOURCE_DIR}/res/Home/Icons/Ndevice.json ${udev_rule}
  DEPENDS udev-rule ${CMAKE_SOURCE_DIR}/res/Home/Icons/Ndevice.json
  COMMENT "Writing the udev rule of the catalogue's mice"
  VERBATIM)
add_custom_target(mousecfg_udev_rule ALL DEPENDS ${udev_rule})
add_custom_target(mousecfg_installed DEPENDS mousecfg mousecfg_resources mousecfg_catalogue mousecfg_udev_rule)
install(FILES ${udev_rule} DESTINATION lib/udev/rules.d)

# The Debian package: its dependencies are found by dpkg-shlibdeps from the program's libraries.
set(MOUSECFG_MAINTAINER "mousecfg developers <mousecfg@example.org>" CACHE STRING
    "The Maintainer field of the Debian package")

# The copyright file, the changelog and the manual page, compressed without a time stamp as Debian
# asks.
configure_file(${CMAKE_SOURCE_DIR}/packaging/changelog.in ${CMAKE_BINARY_DIR}/packaging/changelog @ONLY)
set(changelog_gz ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
  COMMAND sh -c "gzip -9 -n -c '${CMAKE_BINARY_DIR}/packaging/changelog' > '${changelog_gz}'"
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/changelog
  VERBATIM)
configure_file(${CMAKE_SOURCE_DIR}/packaging/mousecfg.1 ${CMAKE_BINARY_DIR}/packaging/mousecfg.1 @ONLY)
set(manual_gz ${CMAKE_BINARY_DIR}/packaging/mousecfg.1.gz)
add_custom_command(OUTPUT ${manual_gz}
  COMMAND sh -c "gzip -9 -n -c '${CMAKE_BINARY_DIR}/packaging/mousecfg.1' > '${manual_gz}'"
  DEPENDS ${CMAKE_BINARY_DIR}/packaging/mousecfg.1
  VERBATIM)
add_custom_target(mousecfg_package_docs ALL DEPENDS ${changelog_gz} ${manual_gz})
add_dependencies(mousecfg_installed mousecfg_package_docs)
install(FILES ${manual_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${changelog_gz}
  DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/mousecfg)
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mousecfg)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${MOUSECFG_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "configure a gaming mouse over USB HID")
set(CPACK_PACKAGE_DESCRIPTION
    "mousecfg sets the DPI levels and colours, report rate, lighting, button\n"
    "functions, macros, profiles, power and sensor options of a gaming mouse,\n"
    "written to the mouse at once over USB HID feature reports (cable or\n"
    "receiver). The package's udev rule gives the logged-in user access to the\n"
    "mice of its catalogue.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The faces the skins' texts are drawn with, found through fontconfig.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-wqy-microhei, fonts-tlwg-loma-ttf, xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
include(CPack)
