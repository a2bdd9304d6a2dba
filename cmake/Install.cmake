# Installing the game as desktop games are installed: the programs, the content they find from
# their own folder, a desktop entry, icons painted by the game's art, AppStream metadata and
# manual pages made from the programs' own --help; and the Debian package (cmake/Package.cmake).
include(GNUInstallDirs)

set(KAVO2_INSTALL_BINDIR "${CMAKE_INSTALL_BINDIR}" CACHE STRING
  "Folder of the programs under the install prefix (Debian's games use games)")
# Not share/kavo2: installed under ~/.local, that would be the player's own data folder.
set(KAVO2_INSTALL_CONTENTDIR "${CMAKE_INSTALL_DATADIR}/games/kavo2" CACHE STRING
  "Folder of the game's content under the install prefix")
set(KAVO2_HOMEPAGE "https://mirefold.github.io/kavo2" CACHE STRING
  "The game's web page, named by the package and its AppStream metadata")
set(KAVO2_PACKAGE_CONTACT "Mirefold <kavo2@mirefold.github.io>" CACHE STRING
  "The package's maintainer, as \"Name <address>\"")
set(KAVO2_SCREENSHOT_URL "${KAVO2_HOMEPAGE}/screenshots/street.png" CACHE STRING
  "The picture that software centres show of the game (scripts/package writes it)")

set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# The programs find the content from their own folder, so the path between the two folders is
# built in; relative folders keep an installation movable.
cmake_path(ABSOLUTE_PATH KAVO2_INSTALL_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" OUTPUT_VARIABLE _bin)
cmake_path(ABSOLUTE_PATH KAVO2_INSTALL_CONTENTDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}"
  OUTPUT_VARIABLE _content)
file(RELATIVE_PATH KAVO2_INSTALLED_CONTENT_PATH "${_bin}" "${_content}")
set_property(SOURCE ${PROJECT_SOURCE_DIR}/game/Meta/ResourceManager.cpp TARGET_DIRECTORY kavo2_game
  APPEND PROPERTY COMPILE_DEFINITIONS "KAVO2_INSTALLED_CONTENT_PATH=\"${KAVO2_INSTALLED_CONTENT_PATH}\"")

# One version for the programs, the package and the metadata: the project's.
target_compile_definitions(kavo2 PRIVATE KAVO2_VERSION="${PROJECT_VERSION}")
target_compile_definitions(kavo2-balance PRIVATE KAVO2_VERSION="${PROJECT_VERSION}")

set(_generated ${PROJECT_BINARY_DIR}/generated)
set(_packaging ${PROJECT_SOURCE_DIR}/packaging)
# Release dates follow SOURCE_DATE_EPOCH when it is set, so packages build reproducibly.
string(TIMESTAMP KAVO2_RELEASE_DATE "%Y-%m-%d" UTC)
string(TIMESTAMP KAVO2_RELEASE_TIME "%a, %d %b %Y %H:%M:%S +0000" UTC)
find_program(KAVO2_GZIP gzip REQUIRED)

# The application icon, at the sizes desktops look for and as a scalable picture.
add_executable(kavo2-icon ${PROJECT_SOURCE_DIR}/app/IconTool.cpp)
target_link_libraries(kavo2-icon PRIVATE kavo2_engine kavo2_warnings)
set(KAVO2_ICON_SIZES 16 22 24 32 48 64 128 256 512)
set(_icon_arguments)
set(_icon_files ${_generated}/icons/kavo2.svg)
foreach(size IN LISTS KAVO2_ICON_SIZES)
  list(APPEND _icon_arguments --size ${size} ${_generated}/icons/${size}/kavo2.png)
  list(APPEND _icon_files ${_generated}/icons/${size}/kavo2.png)
  install(FILES ${_generated}/icons/${size}/kavo2.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
list(TRANSFORM _icon_files REPLACE "/[^/]*$" "" OUTPUT_VARIABLE _icon_folders)
add_custom_command(OUTPUT ${_icon_files}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${_icon_folders}
  COMMAND kavo2-icon ${_icon_arguments} ${_generated}/icons/kavo2.svg
  DEPENDS kavo2-icon
  COMMENT "Painting the application icon"
  VERBATIM)
install(FILES ${_generated}/icons/kavo2.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

# Manual pages from the programs' --help and --version, so that they list the options as they are.
set(_manuals)
foreach(program kavo2 kavo2-balance)
  add_custom_command(OUTPUT ${_generated}/man/${program}.6.gz
    COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:${program}> -DPAGE=${_packaging}/${program}.6.in
      -DDATE=${KAVO2_RELEASE_DATE} -DCONTENT_DIR=${_content} -DGZIP=${KAVO2_GZIP}
      -DOUTPUT=${_generated}/man/${program}.6
      -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    DEPENDS ${program} ${_packaging}/${program}.6.in ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
    COMMENT "Writing the manual page of ${program}"
    VERBATIM)
  list(APPEND _manuals ${_generated}/man/${program}.6.gz)
endforeach()

configure_file(${_packaging}/kavo2.metainfo.xml.in ${_generated}/com.mirefold.kavo2.metainfo.xml @ONLY)
configure_file(${_packaging}/changelog.in ${_generated}/doc/changelog @ONLY)
add_custom_command(OUTPUT ${_generated}/doc/changelog.gz
  COMMAND ${KAVO2_GZIP} -9nkf ${_generated}/doc/changelog
  DEPENDS ${_generated}/doc/changelog
  VERBATIM)
add_custom_target(kavo2-desktop-files ALL DEPENDS ${_icon_files} ${_manuals} ${_generated}/doc/changelog.gz)

install(TARGETS kavo2 kavo2-balance RUNTIME DESTINATION ${KAVO2_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/content/ DESTINATION ${KAVO2_INSTALL_CONTENTDIR}
  PATTERN README.md EXCLUDE)
install(FILES ${_packaging}/kavo2.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${_generated}/com.mirefold.kavo2.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${_manuals} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${_packaging}/copyright ${_generated}/doc/changelog.gz DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/kavo2)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)

# The installed game, started from elsewhere: installs this build into a temporary prefix.
if(KAVO2_BUILD_TESTS)
  add_test(NAME Install.TheInstalledGameFindsItsContentFromAnyFolder
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-install ${PROJECT_BINARY_DIR} ${PROJECT_VERSION}
      ${KAVO2_INSTALL_BINDIR} ${KAVO2_INSTALL_CONTENTDIR})
  set_tests_properties(Install.TheInstalledGameFindsItsContentFromAnyFolder PROPERTIES
    ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endif()
