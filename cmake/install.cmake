# What `cmake --install` puts where, and the Debian package `cpack -G DEB` makes of it: the three
# programs in bin/, the resources a first start copies into the program folder in
# share/brakmoor/resources/, and the desktop's menu entries and icons. Tests, tools and benchmarks
# have no install rules and stay in the build tree.
include(GNUInstallDirs)

# Debian's program names are lower case; Brakmoor finds Pennwyl and GARVINE beside itself by a
# case-insensitive match.
install(TARGETS brakmoor garvine RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(PROGRAMS $<TARGET_FILE:pennwyl> DESTINATION ${CMAKE_INSTALL_BINDIR} RENAME pennwyl)

# The whole resources folder of the build, as the build-tree programs read it.
install(DIRECTORY ${SUITE_RESOURCES_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/brakmoor/resources)

set(_desktop ${CMAKE_SOURCE_DIR}/resources/desktop)
set(_icons ${CMAKE_SOURCE_DIR}/resources/icons)
foreach(program brakmoor garvine pennwyl)
  install(FILES ${_desktop}/${program}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${_icons}/${program}.svg
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  foreach(size 48 256)
    install(FILES ${_icons}/${program}-${size}.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
            RENAME ${program}.png)
  endforeach()
endforeach()

# One .deb of the whole suite. The shared libraries it links are found by dpkg-shlibdeps; what
# the programs load by name at run time is named here: Qt's image plugins and Japanese texts,
# the IPA fonts the drawings are lettered in, and the URW fonts libwmf draws metafile text in.
set(CPACK_PACKAGE_NAME brakmoor)
set(CPACK_PACKAGE_VENDOR "Brakmoor")
set(CPACK_PACKAGE_CONTACT "Brakmoor developers <brakmoor@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "House drafting suite: Brakmoor, GARVINE and Pennwyl")
set(CPACK_PACKAGE_DESCRIPTION
    "Brakmoor draws plans, elevations and detailed plans of detached houses, plots them through\n\
the GARVINE plot printer and exports them to DXF and SXF; Pennwyl paints presentation drawings.")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "qt6-image-formats-plugins, qt6-translations-l10n, fonts-ipafont-gothic, fonts-ipafont-mincho, fonts-urw-base35")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, xdg-user-dirs")
set(CPACK_GENERATOR DEB)
include(CPack)
