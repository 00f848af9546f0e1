# zuvo_core: all host logic, free of GTK, so tests and tools call the same code.
find_package(CURL REQUIRED)
pkg_check_modules(BROTLI REQUIRED IMPORTED_TARGET libbrotlidec libbrotlienc)
pkg_check_modules(GLIB REQUIRED IMPORTED_TARGET glib-2.0 gio-2.0)
find_program(NODE node REQUIRED)

file(GLOB_RECURSE ZUVO_CORE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/*.cpp)
list(FILTER ZUVO_CORE_SOURCES EXCLUDE REGEX "/src/desktop/|/src/main\\.cpp$")

set(ZUVO_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
set(ZUVO_REGISTRY_CPP ${ZUVO_GENERATED_DIR}/command_registry.cpp)
# Each entry instantiates its own argument reader: the table is compiled in
# shards, side by side, rather than as one long source.
set(ZUVO_REGISTRY_SHARDS 16)
set(ZUVO_REGISTRY_SOURCES ${ZUVO_REGISTRY_CPP})
math(EXPR last_shard "${ZUVO_REGISTRY_SHARDS} - 1")
foreach(shard RANGE ${last_shard})
  list(APPEND ZUVO_REGISTRY_SOURCES ${ZUVO_GENERATED_DIR}/command_registry_${shard}.cpp)
endforeach()
add_custom_command(
  OUTPUT ${ZUVO_REGISTRY_SOURCES}
  COMMAND ${NODE} ${CMAKE_SOURCE_DIR}/tools/gen-commands.mjs --cpp ${ZUVO_REGISTRY_CPP} --shards ${ZUVO_REGISTRY_SHARDS}
  DEPENDS ${CMAKE_SOURCE_DIR}/src/shell/commands.json ${CMAKE_SOURCE_DIR}/tools/gen-commands.mjs
  COMMENT "Generating the command registry")

add_library(zuvo_core STATIC ${ZUVO_CORE_SOURCES} ${ZUVO_REGISTRY_SOURCES})
target_include_directories(zuvo_core PUBLIC ${CMAKE_SOURCE_DIR}/src)
target_compile_options(zuvo_core PRIVATE ${ZUVO_WARNINGS})
target_compile_definitions(zuvo_core PUBLIC ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(zuvo_core PUBLIC
  nlohmann_json::nlohmann_json OpenSSL::Crypto PkgConfig::BROTLI PkgConfig::GLIB pthread ${CMAKE_DL_LIBS})
# libcurl is opened when the first request is made (platform/curl_library), not
# linked: only its header is needed here.
target_include_directories(zuvo_core SYSTEM PUBLIC ${CURL_INCLUDE_DIRS})

# The session store's keychain: libsecret (Secret Service). Private: no
# header of the core exposes it, and the session is never kept in a file.
pkg_check_modules(LIBSECRET REQUIRED IMPORTED_TARGET libsecret-1)
target_link_libraries(zuvo_core PRIVATE PkgConfig::LIBSECRET)
