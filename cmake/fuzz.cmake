# libFuzzer build (clang): the argument reader and the dispatcher, the reply
# reading and the lenient readers.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang: -DCMAKE_CXX_COMPILER=clang++")
endif()
add_executable(args_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/args_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/args.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/dispatcher.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)
target_include_directories(args_fuzz PRIVATE ${CMAKE_SOURCE_DIR}/src)
target_compile_options(args_fuzz PRIVATE ${ZUVO_WARNINGS} -fsanitize=fuzzer,address,undefined -g -O1)
target_link_options(args_fuzz PRIVATE -fsanitize=fuzzer,address,undefined)
target_link_libraries(args_fuzz PRIVATE nlohmann_json::nlohmann_json)

# Reply reading and the lenient readers: no HTTP library, only the JSON reader.
foreach(target envelope_fuzz readers_fuzz)
  add_executable(${target}
    ${CMAKE_SOURCE_DIR}/tests/fuzz/${target}.cpp
    ${CMAKE_SOURCE_DIR}/src/service/reply.cpp
    ${CMAKE_SOURCE_DIR}/src/service/json_readers.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${target} PRIVATE ${ZUVO_WARNINGS} -fsanitize=fuzzer,address,undefined -g -O1)
  target_link_options(${target} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${target} PRIVATE nlohmann_json::nlohmann_json)
endforeach()
