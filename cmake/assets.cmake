# zuvo_add_asset_table(<name> <dist-dir> <stamp>)
#
# Static library <name> holding every file below <dist-dir> as a brotli
# stream, with the index and CSP hashes that define
# zuvo::shell::embedded_frontend_assets(). <stamp> is the output that marks
# the dist directory as built; the table is packed again when it changes.

set(ZUVO_ASSETS_SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/..")

function(zuvo_add_asset_table name dist_dir stamp)
  if(NOT TARGET zuvo-asset-pack)
    # Compiles its own copies of the few sources it needs so that changes
    # elsewhere in zuvo_core do not repack the frontend.
    add_executable(zuvo-asset-pack
      "${ZUVO_ASSETS_SOURCE_DIR}/tools/asset_pack/asset_pack.cpp"
      "${ZUVO_ASSETS_SOURCE_DIR}/src/shell/assets.cpp"
      "${ZUVO_ASSETS_SOURCE_DIR}/src/platform/base64.cpp")
    target_include_directories(zuvo-asset-pack PRIVATE "${ZUVO_ASSETS_SOURCE_DIR}/src")
    target_compile_options(zuvo-asset-pack PRIVATE ${ZUVO_WARNINGS})
    target_link_libraries(zuvo-asset-pack PRIVATE OpenSSL::Crypto PkgConfig::BROTLI)
  endif()

  set(out_dir "${CMAKE_BINARY_DIR}/generated")
  set(table_source "${out_dir}/${name}.cpp")
  set(blob "${out_dir}/${name}.bin")
  set(blob_source "${out_dir}/${name}.S")
  add_custom_command(
    OUTPUT "${table_source}" "${blob}" "${blob_source}"
    COMMAND zuvo-asset-pack "${dist_dir}" "${out_dir}" "${name}"
    DEPENDS "${stamp}" zuvo-asset-pack
    COMMENT "Packing ${dist_dir} into ${name}"
    VERBATIM)
  # .incbin is invisible to the assembler's dependency scan.
  set_source_files_properties("${blob_source}" PROPERTIES OBJECT_DEPENDS "${blob}")

  # Only the header of the table's types: linking zuvo_core here would hold
  # the frontend's build back until the whole core is compiled. Programs link
  # the table before zuvo_core.
  add_library(${name} STATIC "${table_source}" "${blob_source}")
  target_compile_options(${name} PRIVATE "$<$<COMPILE_LANGUAGE:CXX>:${ZUVO_WARNINGS}>")
  target_include_directories(${name} PRIVATE "${ZUVO_ASSETS_SOURCE_DIR}/src")
endfunction()

# zuvo_link_asset_table(<target> <table>): links the table as a file, not as a
# target. A target dependency would make every source of <target> wait for the
# frontend's build and packing, which only the link needs; the link depends on
# the file, so the build still makes it first. List zuvo_core after it.
function(zuvo_link_asset_table target table)
  target_link_libraries(${target} PRIVATE $<TARGET_FILE:${table}>)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS $<TARGET_FILE:${table}>)
endfunction()
