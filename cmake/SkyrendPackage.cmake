# Install rules in the Debian games layout, and the .deb built from them by CPack:
#   games/skyrend                     the program, run path $ORIGIN/../lib/skyrend
#   lib/skyrend/                      libskyrend.so and its three modules (private)
#   share/games/skyrend/              the Resources tree
#   share/applications, share/metainfo, share/icons/hicolor, share/man/man6, share/doc/skyrend
set(SKYREND_APP_ID org.skyrend.Skyrend)
set(SKYREND_DATA_DIR share/games/skyrend)
set(SKYREND_LIB_DIR lib/skyrend)

install(TARGETS skyrend_app RUNTIME DESTINATION games)
install(TARGETS skyrend skyrend_mixer skyrend_image skyrend_font LIBRARY DESTINATION ${SKYREND_LIB_DIR})

# The font is the system's Liberation Sans, linked rather than copied: Debian keeps one copy of a
# packaged font, and its package carries the licence (README, Install).
set(SKYREND_SYSTEM_FONTS /usr/share/fonts/truetype/liberation)
install(DIRECTORY ${SKYREND_RESOURCES_DIR}/ DESTINATION ${SKYREND_DATA_DIR} PATTERN fonts EXCLUDE)
install(CODE "
  set(fonts \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${SKYREND_DATA_DIR}/fonts\")
  file(MAKE_DIRECTORY \"\${fonts}\")
  foreach(face IN ITEMS Regular Bold)
    file(CREATE_LINK ${SKYREND_SYSTEM_FONTS}/LiberationSans-\${face}.ttf \"\${fonts}/LiberationSans-\${face}.ttf\" SYMBOLIC)
  endforeach()
")

configure_file(${CMAKE_SOURCE_DIR}/packaging/${SKYREND_APP_ID}.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${SKYREND_APP_ID}.metainfo.xml @ONLY)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/${SKYREND_APP_ID}.desktop DESTINATION share/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${SKYREND_APP_ID}.metainfo.xml DESTINATION share/metainfo)
install(DIRECTORY ${CMAKE_BINARY_DIR}/icons/hicolor DESTINATION share/icons)
install(FILES ${CMAKE_BINARY_DIR}/man/skyrend.6.gz DESTINATION share/man/man6)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright DESTINATION share/doc/skyrend)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME skyrend)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Skyrend)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "vertical-scrolling aerial shooter")
set(CPACK_PACKAGE_DESCRIPTION "Pick one of three planes and drag it through an endless air battle of small\n\
craft, heavy gunships, meteorite showers and bosses while it fires on its own.\n\
Gold from the battles buys bullet levels and items in the shop.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/package)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE amd64)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Skyrend developers <skyrend@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# Libraries from dpkg-shlibdeps, including the modules' (SDL_mixer, libpng, libjpeg, SDL_ttf); the
# private folder holds our own, which no package provides.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# dpkg-shlibdeps runs in the package root, so the folder is given relative to it.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS usr/${SKYREND_LIB_DIR})
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
set(CPACK_STRIP_FILES ON)
include(CPack)
