# The Debian package: `cpack -G DEB` in a build folder (scripts/package.sh does it) makes
# torvelin_<version>_<arch>.deb with the two programs stripped, the desktop entry, the
# AppStream metadata and the icon. Its runtime dependencies are read off the programs' libraries.
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE
        DESTINATION ${CMAKE_INSTALL_DOCDIR} RENAME copyright)

set(CPACK_PACKAGE_NAME torvelin)
set(CPACK_PACKAGE_VENDOR "The Torvelin developers")
set(CPACK_PACKAGE_CONTACT "The Torvelin developers <torvelin@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Explorer of eight classic geometric fractals")
set(CPACK_PACKAGE_DESCRIPTION
    "Torvelin draws the Sierpinski triangle and carpet, the Sierpinski curve, the Koch curve and\n"
    "snowflake, Cantor dust and bars, and the Pythagoras tree from small generator models, in\n"
    "windows whose depth changes with the keyboard, with an editor for the models and a\n"
    "command-line renderer to PNG, SVG and PDF.")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The toolbar's own icons are SVG, drawn by a Qt plugin that no program links.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6")
# Qt's Wayland platform plugin, for Wayland desktops; X needs nothing beyond Qt's own libraries.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland")
set(CPACK_DEBIAN_PACKAGE_SUGGESTS "fonts-dejavu-core")
include(CPack)
