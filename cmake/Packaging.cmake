# Desktop integration and the Debian package: the menu entry, the icon theme files and
# the AppStream metainfo next to the program, and CPack settings for `cpack -G DEB`.
# The version everywhere is the project version; the web address is the program's own.
include(GNUInstallDirs)

# TAVRIN_WEB_SITE, set in the top CMakeLists.txt, is also the address the program
# opens (BuildInfo.h), so the metainfo and the package point where the program does.
if(NOT TAVRIN_WEB_SITE MATCHES "^https://[^\"]+/$")
  message(FATAL_ERROR "TAVRIN_WEB_SITE must be an https:// address ending in /")
endif()

# The date of this version's release: the metainfo, the manual pages and the changelog.
set(TAVRIN_RELEASE_DATE 2026-12-11)
set(TAVRIN_RELEASE_DATE_RFC2822 "Fri, 11 Dec 2026 00:00:00 +0000")

# AppStream wants a reverse-DNS id, and the metainfo file named after it.
set(TAVRIN_APPSTREAM_ID example.tavrin.tpicker)

install(FILES ${PROJECT_SOURCE_DIR}/desktop/tpicker.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)

configure_file(${PROJECT_SOURCE_DIR}/desktop/tpicker.metainfo.xml.in
               ${PROJECT_BINARY_DIR}/desktop/${TAVRIN_APPSTREAM_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/desktop/${TAVRIN_APPSTREAM_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# 32 px is the icon the program carries; the other sizes come from gen_icon --icon-set.
foreach(Size 16 32 48 64 128 256)
  if(Size EQUAL 32)
    set(Icon ${PROJECT_SOURCE_DIR}/res/tpicker.png)
  else()
    set(Icon ${PROJECT_SOURCE_DIR}/res/icons/tpicker-${Size}.png)
  endif()
  install(FILES ${Icon} RENAME tpicker.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${Size}x${Size}/apps)
endforeach()

# The package's contact, also the maintainer of its changelog and the copyright's.
set(CPACK_PACKAGE_CONTACT "Tavrin <tpicker@tavrin.example>")

# The manual pages and the package's documents, compressed as Debian wants them: gzip
# at its best, with no name or time stamp inside, so a rebuild gives the same bytes.
set(TAVRIN_DOC_DIR ${PROJECT_BINARY_DIR}/doc)
file(READ ${PROJECT_SOURCE_DIR}/LICENSE TAVRIN_LICENSE)
string(REGEX REPLACE "^.*\n(Permission )" "\\1" TAVRIN_LICENSE "${TAVRIN_LICENSE}")
string(STRIP "${TAVRIN_LICENSE}" TAVRIN_LICENSE)
string(REPLACE "\n\n" "\n.\n" TAVRIN_LICENSE "${TAVRIN_LICENSE}")
string(REPLACE "\n" "\n " TAVRIN_LICENSE_PARAGRAPHS " ${TAVRIN_LICENSE}")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
configure_file(${PROJECT_SOURCE_DIR}/desktop/copyright.in ${TAVRIN_DOC_DIR}/copyright @ONLY)

set(TAVRIN_COMPRESSED_DOCS)
foreach(Doc tpicker.1 tpicker.ja.1 changelog)
  configure_file(${PROJECT_SOURCE_DIR}/desktop/${Doc}.in ${TAVRIN_DOC_DIR}/${Doc} @ONLY)
  add_custom_command(OUTPUT ${TAVRIN_DOC_DIR}/${Doc}.gz
                     COMMAND sh -c "gzip -9nc \"$1\" > \"$2\"" sh ${TAVRIN_DOC_DIR}/${Doc} ${TAVRIN_DOC_DIR}/${Doc}.gz
                     DEPENDS ${TAVRIN_DOC_DIR}/${Doc} VERBATIM)
  list(APPEND TAVRIN_COMPRESSED_DOCS ${TAVRIN_DOC_DIR}/${Doc}.gz)
endforeach()
add_custom_target(docs ALL DEPENDS ${TAVRIN_COMPRESSED_DOCS})

install(FILES ${TAVRIN_DOC_DIR}/tpicker.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${TAVRIN_DOC_DIR}/tpicker.ja.1.gz RENAME tpicker.1.gz
        DESTINATION ${CMAKE_INSTALL_MANDIR}/ja/man1)
install(FILES ${TAVRIN_DOC_DIR}/copyright ${TAVRIN_DOC_DIR}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/tpicker)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tpicker)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR Tavrin)
set(CPACK_PACKAGE_HOMEPAGE_URL ${TAVRIN_WEB_SITE})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "colour picker with a Japanese interface")
# Lines after the summary, wrapped as Debian's long description wants.
string(CONCAT CPACK_PACKAGE_DESCRIPTION
  "Compose a colour from red, green and blue with scroll bars or number\n"
  "fields, see its HTML code and the nearest web-safe colour, copy either\n"
  "code to the clipboard, take any pixel of the screen with the eyedropper,\n"
  "or click one of the 216 web-safe colours. For X11 desktops.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT) # tpicker_<version>_<arch>.deb
set(CPACK_DEBIAN_PACKAGE_SECTION graphics)
# Dependencies on the libraries the program links come from dpkg-shlibdeps; the font
# is the one the windows are laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-ipafont-gothic)
# xdg-open behind the About box's web address; Qt's Wayland plugin for running
# natively where the user asks for Wayland.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-wayland")

include(CPack)
