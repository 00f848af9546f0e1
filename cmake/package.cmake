# What a Linux system gets: the executable, its desktop entry, AppStream
# metadata and themed icons, and the Debian package made from them by CPack.
# The frontend is inside the executable, so nothing else is installed.
include(GNUInstallDirs)

# The package identity is written once, in the compiled-in configuration.
file(READ "${CMAKE_SOURCE_DIR}/src/shell/config.h" ZUVO_CONFIG_HEADER)
function(zuvo_config_text out name)
  if(NOT ZUVO_CONFIG_HEADER MATCHES "${name} =[ \t\r\n]*\"([^\"]*)\"")
    message(FATAL_ERROR "src/shell/config.h has no ${name}")
  endif()
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()
zuvo_config_text(ZUVO_IDENTIFIER kIdentifier)
zuvo_config_text(ZUVO_PACKAGE_NAME kPackageName)
zuvo_config_text(ZUVO_AUTHORS kAuthors)
zuvo_config_text(ZUVO_VERSION_TEXT kVersionText)
if(NOT ZUVO_VERSION_TEXT STREQUAL PROJECT_VERSION)
  message(FATAL_ERROR "project version ${PROJECT_VERSION} differs from kVersionText ${ZUVO_VERSION_TEXT}")
endif()

set(ZUVO_LINUX_DATA "${CMAKE_SOURCE_DIR}/packaging/linux")
set(ZUVO_ICON_SVG "${ZUVO_LINUX_DATA}/${ZUVO_IDENTIFIER}.svg")
set(ZUVO_ICON_SIZES 32 48 64 128 256 512)

install(TARGETS zuvo-desktop RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")
install(FILES "${ZUVO_LINUX_DATA}/${ZUVO_IDENTIFIER}.desktop" DESTINATION "${CMAKE_INSTALL_DATADIR}/applications")
install(FILES "${ZUVO_LINUX_DATA}/${ZUVO_IDENTIFIER}.metainfo.xml" DESTINATION "${CMAKE_INSTALL_DATADIR}/metainfo")
install(FILES "${ZUVO_ICON_SVG}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps")

# The PNG sizes are rendered from the one SVG at build time.
find_program(ZUVO_RSVG_CONVERT rsvg-convert REQUIRED)
set(ZUVO_ICON_PNGS)
foreach(size IN LISTS ZUVO_ICON_SIZES)
  set(png "${CMAKE_BINARY_DIR}/icons/${size}x${size}/${ZUVO_IDENTIFIER}.png")
  add_custom_command(
    OUTPUT "${png}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}x${size}"
    COMMAND "${ZUVO_RSVG_CONVERT}" --width ${size} --height ${size} --output "${png}" "${ZUVO_ICON_SVG}"
    DEPENDS "${ZUVO_ICON_SVG}"
    COMMENT "Rendering the ${size} px icon"
    VERBATIM)
  list(APPEND ZUVO_ICON_PNGS "${png}")
  install(FILES "${png}" DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps")
endforeach()
add_custom_target(zuvo-icons ALL DEPENDS ${ZUVO_ICON_PNGS})

# Debian package: cpack -G DEB in the build folder.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME "${ZUVO_PACKAGE_NAME}")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_VENDOR "${ZUVO_AUTHORS}")
set(CPACK_PACKAGE_CONTACT "${ZUVO_AUTHORS}")
# What a Debian user reads in the package manager: what the app is. The
# compiled-in description belongs to the application's identity and names
# other systems, so the package says it in its own words.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tevrando desktop workspace for Chinese metaphysics")
set(CPACK_PACKAGE_DESCRIPTION [[
Bazi and ziwei charts, hexagram divination, life readings, reports,
the almanac, lessons and messages of the Tevrando service, in one
window. The session is kept in the Secret Service keyring.]])
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ZUVO_AUTHORS}")
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://www.tevrando.com")
# The libraries the executable links (GTK, WebKitGTK, libsecret as the Secret
# Service client) come from dpkg-shlibdeps; the lines below are what it reaches
# only at run time (libcurl is opened when the first request is made).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(ZUVO_DEB_RUNTIME_DEPENDS
  "libcurl4 (>= 7.88)"               # the HTTPS client, opened at run time
  "fonts-noto-cjk"                   # Chinese, Japanese and Korean text
  "fonts-noto-core"                  # Thai text
  "fonts-noto-color-emoji"           # the emoji and symbols in the page's texts
)
# WebKitGTK plays the lesson videos through GStreamer: its demuxers and decoders.
set(ZUVO_DEB_MEDIA_DEPENDS
  "gstreamer1.0-plugins-good"
  "gstreamer1.0-plugins-bad"
  "gstreamer1.0-libav"
)
list(JOIN ZUVO_DEB_RUNTIME_DEPENDS ", " ZUVO_DEB_DEPENDS)
if(ZUVO_DEB_MEDIA_DEPENDS)
  list(JOIN ZUVO_DEB_MEDIA_DEPENDS ", " media)
  string(APPEND ZUVO_DEB_DEPENDS ", ${media}")
endif()
set(CPACK_DEBIAN_PACKAGE_DEPENDS "${ZUVO_DEB_DEPENDS}")
# A Secret Service provider; without one, signing in is not kept.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "gnome-keyring | keepassxc")
include(CPack)

# The install tree, both validators, the package's fields and files, and the
# packaged executable in a window. Release builds only: that is what is
# shipped, and scripts/test.sh runs it with that build's unit tests.
if(ZUVO_BUILD_TESTS AND NOT ZUVO_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Release")
  # Its windows wait on a desktop the parallel unit tests would starve: alone.
  add_test(NAME package COMMAND ${NODE} --test ${CMAKE_SOURCE_DIR}/tests/package/package.test.mjs)
  set_tests_properties(package PROPERTIES LABELS package TIMEOUT 600 RUN_SERIAL TRUE ENVIRONMENT
    "ZUVO_BUILD_DIR=${CMAKE_BINARY_DIR};ZUVO_CPACK=${CMAKE_CPACK_COMMAND};ZUVO_CMAKE=${CMAKE_COMMAND};ZUVO_X11_CLOSE=$<TARGET_FILE:x11-close>;ZUVO_TEST_API_ORIGIN=${ZUVO_TEST_API_ORIGIN};ZUVO_IDENTIFIER=${ZUVO_IDENTIFIER}")
endif()
