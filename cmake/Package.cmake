# The Debian package of what cmake/Install.cmake installs (scripts/package builds it with CPack).
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kavo2)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Mirefold)
set(CPACK_PACKAGE_CONTACT "${KAVO2_PACKAGE_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "side-view street brawler with loot, talents and chapters")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "The hero stands in the middle of the street and strikes left and right at
the enemies running in from both sides until the portal they pour out of
is destroyed. A strike only reaches an enemy once the diamond over its head
turns white; a strike at nothing leaves the hero open.

Around the runs: chapters of sub-stages closed by a boss trial, equipment to
summon, upgrade and equip, capes with skills, talents, daily rewards and a
journey of objectives. Plays with a mouse, touch, the keyboard or a gamepad.")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${KAVO2_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The shared libraries (SDL2 and its ttf, mixer and image parts, Box2D, the C++ runtime) are
# read from the programs by dpkg-shlibdeps; the font is opened by path, so it is named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Folders as Debian wants them, whatever the umask of the machine that builds the package.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})
include(CPack)
