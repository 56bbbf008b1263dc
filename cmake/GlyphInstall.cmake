# Where `cmake --install` puts the game, and the Debian package CPack makes of
# it. The layout follows the desktop conventions under any prefix:
#   bin/glyph                                        the program
#   share/glyph/                                     its content (assets/)
#   share/applications/<id>.desktop                  the launcher entry
#   share/icons/hicolor/<N>x<N>/apps/<id>.png        the icon (tools/icons.sh)
#   share/metainfo/<id>.metainfo.xml                 what software centres show
#   share/man/man6/glyph.6                           the manual page
# The program finds share/glyph relative to its own place (app/asset_lookup.h),
# so the prefix is not compiled in. Saved progress stays in the player's XDG
# data directory; nothing is installed there.
include(GNUInstallDirs)

set(GLYPH_APP_ID net.glyphgame.Glyph)
set(GLYPH_HOMEPAGE "https://glyphgame.net" CACHE STRING "The game's web page; the software centre's screenshots are under <page>/screenshots/")
set(GLYPH_RELEASE_DATE 2026-12-26)
set(_glyph_desktop ${PROJECT_SOURCE_DIR}/app/desktop)

# The content's place seen from the program's folder, for the program to find.
file(RELATIVE_PATH _glyph_assets_from_bin /${CMAKE_INSTALL_BINDIR} /${CMAKE_INSTALL_DATADIR}/glyph)
target_compile_definitions(glyph_app PRIVATE GLYPH_INSTALLED_ASSETS="${_glyph_assets_from_bin}"
                                            PUBLIC GLYPH_APP_ID="${GLYPH_APP_ID}")

install(TARGETS glyph RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${GLYPH_ASSET_DIR}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/glyph)
install(FILES ${_glyph_desktop}/${GLYPH_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(DIRECTORY ${_glyph_desktop}/icons/ DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
configure_file(${_glyph_desktop}/${GLYPH_APP_ID}.metainfo.xml.in ${PROJECT_BINARY_DIR}/${GLYPH_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/${GLYPH_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
configure_file(${_glyph_desktop}/glyph.6.in ${PROJECT_BINARY_DIR}/glyph.6 @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/glyph.6 DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)

# The Debian package. Linked libraries are found by dpkg-shlibdeps; the ones
# the program opens itself when first used, and the fonts it draws with, are
# found here by asking dpkg which installed package holds each file, so that
# the package names are those of the machine it is built on.
# The libraries the program opens at run time (their sonames, as the code
# names them: the HTTP library, the sound mixer, the clip decoder), and the
# other files it reads from the system (the fonts). tools/install_check.sh
# fails when the code opens a library this list lacks.
set(GLYPH_RUNTIME_OPENED libcurl.so.4 libSDL2_mixer-2.0.so.0 libogg.so.0 libtheoradec.so.1)
set(GLYPH_RUNTIME_FILES /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf)

function(glyph_debian_package_of file out)
  set(${out} "" PARENT_SCOPE)
  find_program(GLYPH_DPKG_QUERY dpkg-query)
  if(NOT GLYPH_DPKG_QUERY OR NOT EXISTS "${file}")
    return()
  endif()
  file(REAL_PATH "${file}" real)
  execute_process(COMMAND ${GLYPH_DPKG_QUERY} -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  if(failed)
    # Debian's merged /usr lists some files under their /lib path.
    string(REGEX REPLACE "^/usr/lib/" "/lib/" real "${real}")
    execute_process(COMMAND ${GLYPH_DPKG_QUERY} -S "${real}" OUTPUT_VARIABLE owner RESULT_VARIABLE failed ERROR_QUIET)
  endif()
  if(NOT failed)
    string(REGEX REPLACE "^([^:,]+).*" "\\1" owner "${owner}")
    set(${out} "${owner}" PARENT_SCOPE)
  endif()
endfunction()

set(_glyph_opened_packages "")
foreach(soname IN LISTS GLYPH_RUNTIME_OPENED)
  string(MAKE_C_IDENTIFIER "GLYPH_OPENED_${soname}" var)
  find_library(${var} NAMES ${soname})
  glyph_debian_package_of("${${var}}" package)
  if(package)
    list(APPEND _glyph_opened_packages ${package})
  else()
    message(WARNING "no installed Debian package holds ${soname}; the package will not depend on it")
  endif()
endforeach()
foreach(path IN LISTS GLYPH_RUNTIME_FILES)
  glyph_debian_package_of("${path}" package)
  if(package)
    list(APPEND _glyph_opened_packages ${package})
  else()
    message(WARNING "no installed Debian package holds ${path}; the package will not depend on it")
  endif()
endforeach()
list(REMOVE_DUPLICATES _glyph_opened_packages)
list(JOIN _glyph_opened_packages ", " _glyph_opened_depends)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME glyph)
set(CPACK_PACKAGE_VENDOR "The Glyph developers")
set(CPACK_PACKAGE_CONTACT "The Glyph developers <developers@glyphgame.net>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "brain-teaser puzzle game of picture tiles")
set(CPACK_PACKAGE_DESCRIPTION
    "Link the pictures that belong together, complete pictures from halves, drag pictures onto their shadows, find card pairs, fill the gap of a series, sort pictures into two areas and tap the missing parts into a picture, while a result page shows a rising IQ bar.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${GLYPH_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${_glyph_opened_depends}")
# Only the program goes into the package, not the test and tool binaries.
set(CPACK_INSTALL_CMAKE_PROJECTS "${PROJECT_BINARY_DIR};${PROJECT_NAME};Unspecified;/")
include(CPack)
