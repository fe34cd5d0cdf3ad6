# The Debian package: `cpack -G DEB` in the build folder after a build.
# Installs to /usr; the helper that opens port 514 for the logger gets the
# right to bind it from the package's own postinst.

set(CPACK_PACKAGE_NAME ringdex)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "Yobelo")
set(CPACK_PACKAGE_CONTACT "Yobelo maintainers <yobelo@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Yobelo call logger for ISDN routers' syslog")
set(CPACK_PACKAGE_DESCRIPTION
    "ringdex (Yobelo) sits in the notification area of an office PC, receives the\n"
    "syslog datagrams of an ISDN router (YAMAHA RTX1000 / RT56v), names each caller\n"
    "from a plain-text phone book and shows the call in its list and in a balloon.\n"
    "ringcfg (Yobelo設定プログラム) edits the settings both programs share.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
# The Qt 6 libraries and the C++ runtime, as dpkg-shlibdeps reads them from
# the programs; the platform plugin that shows windows, the Japanese fonts,
# and setcap for the postinst.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-noto-cjk, libcap2-bin")
# Japanese texts on the toolkit's own buttons.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")

set(RINGDEX_PORT_HELPER_PATH "${CPACK_PACKAGING_INSTALL_PREFIX}/${RINGDEX_PROGRAMS_INSTALL_DIR}/ringdex-port")
configure_file("${PROJECT_SOURCE_DIR}/data/debian/postinst"
               "${PROJECT_BINARY_DIR}/debian/postinst" @ONLY)
# The start-at-login entry and the administrator's ringdex.ini are
# configuration files: an administrator may switch the first off for every
# user (Hidden=true) and set the second for every new user's folder, and
# upgrades keep both.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA
    "${PROJECT_BINARY_DIR}/debian/postinst" "${PROJECT_SOURCE_DIR}/data/debian/conffiles")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)

include(CPack)
