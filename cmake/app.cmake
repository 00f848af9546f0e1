# The one executable, and a test build of it with the page-script hook and the
# loopback service origin. Nothing of the test build is in the shipped one.
pkg_check_modules(GTK REQUIRED IMPORTED_TARGET gtk+-3.0 webkit2gtk-4.1 libsoup-3.0)

file(GLOB ZUVO_GTK_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/desktop/*.cpp)
set(ZUVO_APP_SOURCES ${CMAKE_SOURCE_DIR}/src/main.cpp ${ZUVO_GTK_SOURCES})

function(zuvo_app_target name)
  add_executable(${name} ${ZUVO_APP_SOURCES})
  target_compile_options(${name} PRIVATE ${ZUVO_WARNINGS})
  zuvo_link_asset_table(${name} zuvo_frontend_assets)
  target_link_libraries(${name} PRIVATE zuvo_core PkgConfig::GTK)
endfunction()

zuvo_app_target(zuvo-desktop)
if(ZUVO_DEV_SERVER)
  target_compile_definitions(zuvo-desktop PRIVATE ZUVO_DEV_SERVER)
endif()

if(ZUVO_BUILD_TESTS)
  zuvo_app_target(zuvo-desktop-test)
  target_compile_definitions(zuvo-desktop-test PRIVATE
    ZUVO_TEST_BUILD "ZUVO_API_ORIGIN_OVERRIDE=\"${ZUVO_TEST_API_ORIGIN}\"")
endif()

if(ZUVO_BUILD_TESTS)
  add_executable(zuvo-bench-bare-webview ${CMAKE_SOURCE_DIR}/bench/bare_webview.cpp)
  target_compile_options(zuvo-bench-bare-webview PRIVATE ${ZUVO_WARNINGS})
  target_link_libraries(zuvo-bench-bare-webview PRIVATE PkgConfig::GTK)
endif()

# The GStreamer element that plays zuvo-media lesson videos in WebKit's web
# process: built beside the executable and installed with it.
pkg_check_modules(GST REQUIRED IMPORTED_TARGET gstreamer-base-1.0 gio-unix-2.0)
include(GNUInstallDirs)
# Found at run time from the executable's folder: the package's prefix is not the build's.
set(ZUVO_GST_PLUGIN_INSTALL_DIR "../${CMAKE_INSTALL_LIBDIR}/zuvo-desktop/gstreamer-1.0")
add_library(gstzuvomedia MODULE ${CMAKE_SOURCE_DIR}/src/desktop/gst/zuvo_media_src.cpp)
target_compile_options(gstzuvomedia PRIVATE ${ZUVO_WARNINGS})
target_include_directories(gstzuvomedia PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_link_libraries(gstzuvomedia PRIVATE PkgConfig::GST)
set_target_properties(gstzuvomedia PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/gstreamer-1.0)
install(TARGETS gstzuvomedia LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/zuvo-desktop/gstreamer-1.0)
foreach(app zuvo-desktop zuvo-desktop-test)
  if(TARGET ${app})
    target_compile_definitions(${app} PRIVATE "ZUVO_GST_PLUGIN_INSTALL_DIR=\"${ZUVO_GST_PLUGIN_INSTALL_DIR}\"")
    add_dependencies(${app} gstzuvomedia)
  endif()
endforeach()
