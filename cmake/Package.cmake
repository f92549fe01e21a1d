# The Debian package (cpack -G DEB, which scripts/package runs): what `cmake --install` puts in place (the
# executable, its desktop entry naming the installed path, the hicolor icons) under /usr, with the Debian
# dependencies that dpkg-shlibdeps reads off the executable.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vadivari)
set(CPACK_PACKAGE_VENDOR "Kelvadore")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Desktop client of the VadiVari assistant service")
# Debian's extended description: lines under 80 characters.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "Chats with the service's models, hands web tasks to the VornWork agent and runs\n"
    "the Vorn Code coding agent in approved project folders. The interface speaks\n"
    "European Portuguese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${VADIVARI_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The session token lives in the Secret Service; without a keyring the app cannot keep the user signed in.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring")
include(CPack)
