# The frontend is built first and compiled in as the brotli asset table.
find_program(NPM npm REQUIRED)

file(GLOB_RECURSE ZUVO_FRONTEND_INPUTS CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/frontend/src/*
  ${CMAKE_SOURCE_DIR}/frontend/public/*)
list(FILTER ZUVO_FRONTEND_INPUTS EXCLUDE REGEX "\\.generated\\.ts$|\\.test\\.[jt]sx?$")

set(ZUVO_FRONTEND_DIST ${CMAKE_BINARY_DIR}/frontend-dist)
set(ZUVO_FRONTEND_STAMP ${CMAKE_BINARY_DIR}/frontend-dist.stamp)
add_custom_command(
  OUTPUT ${ZUVO_FRONTEND_STAMP}
  COMMAND ${NPM} run --silent build -- --outDir ${ZUVO_FRONTEND_DIST} --emptyOutDir --logLevel warn
  COMMAND ${NODE} scripts/bundle-size.mjs ${ZUVO_FRONTEND_DIST}
  COMMAND ${CMAKE_COMMAND} -E touch ${ZUVO_FRONTEND_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/frontend
  DEPENDS ${ZUVO_FRONTEND_INPUTS}
    ${CMAKE_SOURCE_DIR}/frontend/index.html
    ${CMAKE_SOURCE_DIR}/frontend/vite.config.ts
    ${CMAKE_SOURCE_DIR}/frontend/package-lock.json
    ${CMAKE_SOURCE_DIR}/src/shell/commands.json
    ${CMAKE_SOURCE_DIR}/tools/gen-commands.mjs
  COMMENT "Building the frontend")

include(cmake/assets.cmake)
zuvo_add_asset_table(zuvo_frontend_assets "${ZUVO_FRONTEND_DIST}" "${ZUVO_FRONTEND_STAMP}")
