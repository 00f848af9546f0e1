find_package(GTest REQUIRED)
include(GoogleTest)

file(GLOB_RECURSE ZUVO_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/*_test.cpp)
list(FILTER ZUVO_TEST_SOURCES EXCLUDE REGEX "/tests/(e2e|fuzz)/|/tests/tools/zuvo_dispatch\\.cpp$")

# Shared test fixtures (the fake service and friends), used by the tests and the benchmarks.
file(GLOB ZUVO_TEST_SUPPORT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
add_library(zuvo_test_support STATIC ${ZUVO_TEST_SUPPORT_SOURCES})
target_include_directories(zuvo_test_support PUBLIC ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(zuvo_test_support PUBLIC CPPHTTPLIB_OPENSSL_SUPPORT)
# Debian's cpp-httplib is a compiled library, not header-only.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
target_link_libraries(zuvo_test_support PUBLIC zuvo_core PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto)

add_executable(zuvo_tests ${ZUVO_TEST_SOURCES})
# The lesson-video socket server needs GIO only, so its tests run with the units.
target_sources(zuvo_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/desktop/media_socket.cpp)
# So does the web process's painting choice (files and the environment only).
target_sources(zuvo_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/desktop/web_painting.cpp)
# And the window's sizes under the desktop's text scaling (arithmetic only).
target_sources(zuvo_tests PRIVATE ${CMAKE_SOURCE_DIR}/src/desktop/text_scale.cpp)
target_compile_options(zuvo_tests PRIVATE ${ZUVO_WARNINGS})
# Every test reads JSON and builds on GoogleTest: those headers and the
# standard ones around them are parsed once, not once per test source.
target_precompile_headers(zuvo_tests PRIVATE
  <gtest/gtest.h> <nlohmann/json.hpp> <algorithm> <chrono> <filesystem> <functional> <future> <map>
  <memory> <optional> <string> <string_view> <variant> <vector>)
# GCC 12 reports string building inside libstdc++ (operator+ on literals,
# strings inside aggregate case tables, strings moved into optionals) as
# overlapping copies, out-of-bounds copies or writes, or uninitialised reads: GCC bugs
# 105329, 105651, 106199. With the headers precompiled it does so in the test
# tables at every optimisation level. The shipped code is held to them.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(zuvo_tests PRIVATE -Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-maybe-uninitialized)
endif()
target_compile_definitions(zuvo_tests PRIVATE ZUVO_TEST_FIXTURES_DIR="${CMAKE_SOURCE_DIR}/tests")
# The URL parser is compared with Node's WHATWG URL at test time.
target_compile_definitions(zuvo_tests PRIVATE ZUVO_NODE_PROGRAM="${NODE}")
target_include_directories(zuvo_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
zuvo_link_asset_table(zuvo_tests zuvo_frontend_assets)
target_link_libraries(zuvo_tests PRIVATE zuvo_test_support zuvo_core GTest::gtest_main GTest::gmock OpenSSL::Crypto)
gtest_discover_tests(zuvo_tests DISCOVERY_MODE PRE_TEST PROPERTIES LABELS unit)

# Benchmarks: figures only, run by scripts/bench.sh.
find_package(benchmark REQUIRED)
file(GLOB ZUVO_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*_bench.cpp)
if(ZUVO_BENCH_SOURCES)
  add_executable(zuvo_bench ${ZUVO_BENCH_SOURCES})
  target_compile_options(zuvo_bench PRIVATE ${ZUVO_WARNINGS})
  # The service bench times the pipeline beside plain libcurl, linked.
  target_link_libraries(zuvo_bench PRIVATE zuvo_test_support zuvo_core benchmark::benchmark_main CURL::libcurl)
endif()

# Runs one command through the real dispatcher, for shell tests and by hand.
add_executable(zuvo-dispatch ${CMAKE_SOURCE_DIR}/tests/tools/zuvo_dispatch.cpp)
target_compile_options(zuvo-dispatch PRIVATE ${ZUVO_WARNINGS})
target_link_libraries(zuvo-dispatch PRIVATE zuvo_core)

pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
add_executable(x11-close ${CMAKE_SOURCE_DIR}/tests/e2e/x11_close.c)
target_link_libraries(x11-close PRIVATE PkgConfig::X11)

if(NOT ZUVO_SANITIZE)
  add_test(NAME frontend_unit COMMAND ${NPM} run --silent test WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/frontend)
  add_test(NAME frontend_typecheck COMMAND ${NPM} run --silent typecheck WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/frontend)
  add_test(NAME frontend_lint COMMAND ${NPM} run --silent lint WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/frontend)
  # The built page in headless Chromium (browser preview): languages, fonts.
  add_test(NAME frontend_browser COMMAND ${NPM} run --silent test:browser WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/frontend)
  set_tests_properties(frontend_browser PROPERTIES ENVIRONMENT "ZUVO_FRONTEND_DIST=${ZUVO_FRONTEND_DIST}")
  set_tests_properties(frontend_unit frontend_typecheck frontend_lint frontend_browser PROPERTIES LABELS frontend)
  # Its files run eight at a time, each with a Chromium of its own: ctest counts them.
  set_tests_properties(frontend_browser PROPERTIES PROCESSORS 8)
  # Every import runs down the floors of the page and of the host, in no circle
  # (docs/architecture.md, Floors; the floors are named in tools/floors.mjs).
  add_test(NAME floors COMMAND ${NODE} --test ${CMAKE_SOURCE_DIR}/tools/floors.test.mjs)
  set_tests_properties(floors PROPERTIES LABELS floors)

  file(GLOB ZUVO_E2E_TESTS CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/e2e/*.test.mjs)
  # Dialog tests answer native dialogs with synthetic keys, which go to whatever
  # window has the focus: each runs on a display of its own, where no other
  # window appears.
  # The hexagram, quit-in-flight, lesson video (also under a flood of
  # connections) and academy tests serve the test build's service port:
  # they run with the sign-in tests below, one file at a time; so do the frame's
  # fitting and text-scaling tests, whose screenshots need the only window on the display
  # (the small screens' test makes screens of its own, with a window manager).
  list(FILTER ZUVO_E2E_TESTS EXCLUDE REGEX "/(print_export|account_avatar|biometric_upload|feedback_dialog|ziwei_export|hexagram|quit_in_flight|lesson_video|lesson_video_flood|academy|frame_fit|text_scale|small_screen)\\.test\\.mjs$")
  add_test(NAME desktop_e2e
    COMMAND ${NODE} --test --test-concurrency=4 ${ZUVO_E2E_TESTS})
  add_test(NAME desktop_dialogs_e2e
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/with-display.sh ${NODE} --test ${CMAKE_SOURCE_DIR}/tests/e2e/print_export.test.mjs)
  # Sign-in and the signed-in workspaces against a loopback service, with the
  # session kept in a test keyring: each file in a keyring, on a display and
  # with a service port of its own, so none starts signed in by another and
  # several run at once.
  add_test(NAME desktop_signin_e2e
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/each-with-keyring.sh ${NODE}
      # The longest file first (it measures every label in seven languages), so
      # the others run beside it rather than after it.
      ${CMAKE_SOURCE_DIR}/tests/e2e/label_fit_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/signin_keyring.mjs ${CMAKE_SOURCE_DIR}/tests/e2e/frame_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/messages_keyring.mjs ${CMAKE_SOURCE_DIR}/tests/e2e/inspector_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/archive_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/report_archive_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/hexagram.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/quit_in_flight.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/lesson_video.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/lesson_video_flood.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/academy.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/divination_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/qimen_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/accounts_apart_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/calendar_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/lingji_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/life_tools_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/account_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/bazi_reports_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/ziwei_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/view_fit_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/keyboard_keyring.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/frame_fit.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/text_scale.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/small_screen.test.mjs
      ${CMAKE_SOURCE_DIR}/tests/e2e/confirm_keyring.mjs)
  # The avatar's open dialog, signed in from the test keyring, on a display and
  # a service port of its own like the other dialog tests.
  add_test(NAME desktop_avatar_dialog_e2e
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/each-with-keyring.sh ${NODE}
      ${CMAKE_SOURCE_DIR}/tests/e2e/account_avatar.test.mjs)
  # The palm photo's open dialog, the same way.
  add_test(NAME desktop_biometric_dialog_e2e
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/each-with-keyring.sh ${NODE}
      ${CMAKE_SOURCE_DIR}/tests/e2e/biometric_upload.test.mjs)
  # A feedback ticket with two screenshots picked in the open dialog, the same way.
  add_test(NAME desktop_feedback_dialog_e2e
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/each-with-keyring.sh ${NODE}
      ${CMAKE_SOURCE_DIR}/tests/e2e/feedback_dialog.test.mjs)
  # The ziwei board's PNG through the save dialog, the same way.
  add_test(NAME desktop_ziwei_dialog_e2e
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/each-with-keyring.sh ${NODE}
      ${CMAKE_SOURCE_DIR}/tests/e2e/ziwei_export.test.mjs)
  set_tests_properties(desktop_e2e desktop_signin_e2e desktop_dialogs_e2e desktop_avatar_dialog_e2e
    desktop_biometric_dialog_e2e desktop_feedback_dialog_e2e desktop_ziwei_dialog_e2e PROPERTIES LABELS e2e TIMEOUT 600
    ENVIRONMENT "ZUVO_APP=$<TARGET_FILE:zuvo-desktop>;ZUVO_TEST_APP=$<TARGET_FILE:zuvo-desktop-test>;ZUVO_DISPATCH=$<TARGET_FILE:zuvo-dispatch>;ZUVO_X11_CLOSE=$<TARGET_FILE:x11-close>;ZUVO_TEST_API_ORIGIN=${ZUVO_TEST_API_ORIGIN}")
  # Four windows at a time in each group: ctest counts them.
  set_tests_properties(desktop_e2e desktop_signin_e2e PROPERTIES PROCESSORS 4)
  # The service-port files run a few at a time: room for them all on a slow machine.
  set_tests_properties(desktop_signin_e2e PROPERTIES TIMEOUT 2400)
endif()

# --- Session keychain tests -------------------------------------------------
# Against a real gnome-keyring in a private D-Bus session (scripts/with-keyring.sh),
# never the user's keyring. They live in tests/account/keyring/ and get their own
# binary: the glob above also matched them, so they are taken out of zuvo_tests,
# which runs with no keyring around it.
file(GLOB ZUVO_KEYRING_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/account/keyring/*_test.cpp)
get_target_property(ZUVO_UNIT_TEST_SOURCES zuvo_tests SOURCES)
list(FILTER ZUVO_UNIT_TEST_SOURCES EXCLUDE REGEX "/tests/account/keyring/")
set_property(TARGET zuvo_tests PROPERTY SOURCES ${ZUVO_UNIT_TEST_SOURCES})

add_executable(zuvo_keyring_tests ${ZUVO_KEYRING_TEST_SOURCES})
target_compile_options(zuvo_keyring_tests PRIVATE ${ZUVO_WARNINGS})
target_compile_definitions(zuvo_keyring_tests PRIVATE ZUVO_DISPATCH_TOOL="$<TARGET_FILE:zuvo-dispatch>")
target_include_directories(zuvo_keyring_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_link_libraries(zuvo_keyring_tests PRIVATE zuvo_test_support zuvo_core PkgConfig::LIBSECRET GTest::gtest_main)
add_dependencies(zuvo_keyring_tests zuvo-dispatch)

# Each run gets a fresh keyring. A locked keyring cannot be unlocked again
# without a prompt, and the absent service needs a bus without one: both get
# runs of their own.
set(ZUVO_WITH_KEYRING ${CMAKE_SOURCE_DIR}/scripts/with-keyring.sh)
add_test(NAME keyring_session_store
  COMMAND ${ZUVO_WITH_KEYRING} $<TARGET_FILE:zuvo_keyring_tests> --gtest_filter=-LockedKeyring*:NoSecretService*)
add_test(NAME keyring_locked
  COMMAND ${ZUVO_WITH_KEYRING} $<TARGET_FILE:zuvo_keyring_tests> --gtest_filter=LockedKeyring*)
add_test(NAME keyring_absent
  COMMAND ${ZUVO_WITH_KEYRING} --no-secret-service $<TARGET_FILE:zuvo_keyring_tests> --gtest_filter=NoSecretService*)
set_tests_properties(keyring_session_store keyring_locked keyring_absent PROPERTIES LABELS keyring TIMEOUT 300)
