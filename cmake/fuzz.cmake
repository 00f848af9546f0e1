# libFuzzer build (clang): the argument reader and the dispatcher, the reply
# reading and the lenient readers.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "The fuzz build needs clang: -DCMAKE_CXX_COMPILER=clang++")
endif()

# zuvo_fuzz_target(<name> <fuzz-source> <source>...): a libFuzzer executable
# of its own tests/fuzz/<name>.cpp and the listed sources of the app, with the
# address and undefined-behaviour sanitizers and the JSON library. The app's
# sources of every target are compiled once, into one static library (the
# linker takes from it only what each target uses).
set(ZUVO_FUZZ_FLAGS ${ZUVO_WARNINGS} -gline-tables-only -O1)
function(zuvo_fuzz_target name fuzz_source)
  add_executable(${name} ${fuzz_source})
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_options(${name} PRIVATE ${ZUVO_FUZZ_FLAGS} -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE zuvo_fuzz_sources nlohmann_json::nlohmann_json)
  set_property(GLOBAL APPEND PROPERTY ZUVO_FUZZ_SOURCES ${ARGN})
endfunction()

# The input checks and lenient readers nearly every reader target stands on,
# and the same with the command argument reader.
set(ZUVO_FUZZ_READER_SOURCES
  ${CMAKE_SOURCE_DIR}/src/service/input_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/service/json_readers.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)
set(ZUVO_FUZZ_ARG_READER_SOURCES
  ${ZUVO_FUZZ_READER_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/shell/args.cpp)

# The tool record page, its checks and the chart reader most tool records use.
set(ZUVO_FUZZ_TOOL_RECORD_SOURCES
  ${CMAKE_SOURCE_DIR}/src/tools/taohua_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/tool_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/tool_paging.cpp)

# The image checks and the pipeline's URL helpers they stand on (libcurl).
set(ZUVO_FUZZ_IMAGE_CHECK_SOURCES
  ${CMAKE_SOURCE_DIR}/src/service/image_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/service/http_client.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/curl_library.cpp
  ${CMAKE_SOURCE_DIR}/src/service/installation_id.cpp
  ${CMAKE_SOURCE_DIR}/src/service/input_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/service/json_readers.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/atomic_file.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/capped_file.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/worker_pool.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/base64.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)

zuvo_fuzz_target(args_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/args_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/args.cpp
  ${CMAKE_SOURCE_DIR}/src/shell/dispatcher.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)

# Reply reading and the lenient readers: no HTTP library, only the JSON reader.
foreach(target envelope_fuzz readers_fuzz)
  zuvo_fuzz_target(${target}
    ${CMAKE_SOURCE_DIR}/tests/fuzz/${target}.cpp
    ${CMAKE_SOURCE_DIR}/src/service/reply.cpp
    ${CMAKE_SOURCE_DIR}/src/service/json_readers.cpp
    ${CMAKE_SOURCE_DIR}/src/service/input_checks.cpp
    ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)
endforeach()

# The strict reading of the bazi record list and the projection to the page.
zuvo_fuzz_target(bazi_record_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/bazi_record_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/bazi/bazi_record.cpp
  ${ZUVO_FUZZ_READER_SOURCES})

# The strict reader of "almanac.json" and the almanac's clean-up.
zuvo_fuzz_target(almanac_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/almanac_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/calendar/almanac_state.cpp
  ${ZUVO_FUZZ_READER_SOURCES})

# The calendar note list reader and the strict place directory decoding with
# its filters and input checks.
zuvo_fuzz_target(calendar_replies_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/calendar_replies_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/calendar/calendar_note_replies.cpp
  ${CMAKE_SOURCE_DIR}/src/calendar/region_replies.cpp
  ${ZUVO_FUZZ_READER_SOURCES})

# The divination record projections, page assembly and delete summary.
zuvo_fuzz_target(divination_records_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/divination_records_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/liuyao_record.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/meihua_record.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/qimen_record.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/record_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/record_paging.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/xiao_liu_ren_record.cpp
  ${ZUVO_FUZZ_ARG_READER_SOURCES})

# The URL parser and the documentation-host checks built on it.
zuvo_fuzz_target(url_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/url_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/academy/docs_url.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/url.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/utf8.cpp
  ${ZUVO_FUZZ_READER_SOURCES})

# The tool record page reader and the peach-blossom, life K-line and dream projections.
zuvo_fuzz_target(tool_records_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/tool_records_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/dream_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/kline_record.cpp
  ${ZUVO_FUZZ_TOOL_RECORD_SOURCES}
  ${ZUVO_FUZZ_ARG_READER_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/utf8.cpp)

# The lucky-number, marriage, partnership and naming projections, their page
# reading and the chart reader of the matched persons.
zuvo_fuzz_target(person_records_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/person_records_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/haoma_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/hehun_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/hehuo_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/qiming_record.cpp
  ${ZUVO_FUZZ_TOOL_RECORD_SOURCES}
  ${ZUVO_FUZZ_ARG_READER_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/utf8.cpp)

# The chart report readers: progress, mappers, lists and page rule, the
# request inputs and their date, index and palace rules; the report chat's
# inputs and its session, message and quota readers.
zuvo_fuzz_target(reports_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/reports_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/reports/bazi_report_input.cpp
  ${CMAKE_SOURCE_DIR}/src/reports/chart_reports.cpp
  ${CMAKE_SOURCE_DIR}/src/reports/report_chat.cpp
  ${CMAKE_SOURCE_DIR}/src/reports/report_replies.cpp
  ${CMAKE_SOURCE_DIR}/src/reports/ziwei_report_input.cpp
  ${ZUVO_FUZZ_ARG_READER_SOURCES})

# The notification readers: the cursor, server times and texts, the texts the
# user sends for feedback and one source's page.
zuvo_fuzz_target(notifications_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/notifications_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/messages/notifications.cpp
  ${CMAKE_SOURCE_DIR}/src/service/text_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/service/input_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/service/json_readers.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)

# The feedback ticket and message mappers.
zuvo_fuzz_target(feedback_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/feedback_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/feedback/feedback_items.cpp
  ${CMAKE_SOURCE_DIR}/src/service/text_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/service/input_checks.cpp
  ${CMAKE_SOURCE_DIR}/src/service/json_readers.cpp
  ${CMAKE_SOURCE_DIR}/src/platform/json.cpp)

# The points history reply and page, and the user record's profile and
# entitlement projections (the avatar check parses URLs with libcurl).
zuvo_fuzz_target(account_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/account_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/account/account_points_page.cpp
  ${CMAKE_SOURCE_DIR}/src/account/account_profile_record.cpp
  ${CMAKE_SOURCE_DIR}/src/service/reply.cpp
  ${ZUVO_FUZZ_IMAGE_CHECK_SOURCES})

# The strict reader of "daily-hexagram.json", its normalisation and the
# daily analysis reading.
zuvo_fuzz_target(daily_hexagram_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/daily_hexagram_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/daily_hexagram.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/hexagram_text.cpp
  ${ZUVO_FUZZ_ARG_READER_SOURCES})

# The hexagram picture checks (declared type against the bytes, size, data
# URL) and the content projection (the image checks use the pipeline's URL
# helpers, built on libcurl).
zuvo_fuzz_target(hexagram_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/hexagram_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/hexagram_content.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/hexagram_text.cpp
  ${ZUVO_FUZZ_IMAGE_CHECK_SOURCES})

# The palm and face reading projection, its page and the list filters and note.
zuvo_fuzz_target(biometric_records_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/biometric_records_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/biometric_record.cpp
  ${ZUVO_FUZZ_TOOL_RECORD_SOURCES}
  ${ZUVO_FUZZ_ARG_READER_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/utf8.cpp)

# The image kind, its data URL and the allow-list of the stored photos (the
# URL checks use libcurl's URL API through the pipeline's helpers).
zuvo_fuzz_target(biometric_images_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/biometric_images_fuzz.cpp
  ${ZUVO_FUZZ_IMAGE_CHECK_SOURCES})

# The lesson scheme's request reading (URI, lesson id, query, Range) and its replies.
zuvo_fuzz_target(lesson_media_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/lesson_media_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/academy/media_request.cpp)

# The report replies on saved tool and divination records: the four status
# rules of a request, the life K-line mapper (with the tool hub's report-field
# rule through the report links), the palm and face progress and the record
# searches of the reads.
zuvo_fuzz_target(tool_reports_fuzz
  ${CMAKE_SOURCE_DIR}/tests/fuzz/tool_reports_fuzz.cpp
  ${CMAKE_SOURCE_DIR}/src/reports/tool_report_replies.cpp
  ${CMAKE_SOURCE_DIR}/src/report_links.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/biometric_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/dream_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/haoma_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/hehun_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/hehuo_record.cpp
  ${CMAKE_SOURCE_DIR}/src/tools/qiming_record.cpp
  ${ZUVO_FUZZ_TOOL_RECORD_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/divination/qimen_record.cpp
  ${CMAKE_SOURCE_DIR}/src/divination/record_checks.cpp
  ${ZUVO_FUZZ_ARG_READER_SOURCES}
  ${CMAKE_SOURCE_DIR}/src/platform/utf8.cpp)

# libcurl's header for the URL helpers the image checks stand on (the library is opened at run time).
find_package(CURL REQUIRED)
get_property(fuzz_sources GLOBAL PROPERTY ZUVO_FUZZ_SOURCES)
list(REMOVE_DUPLICATES fuzz_sources)
add_library(zuvo_fuzz_sources STATIC ${fuzz_sources})
target_include_directories(zuvo_fuzz_sources PRIVATE ${CMAKE_SOURCE_DIR}/src)
# Instrumented for coverage and the sanitizers; libFuzzer's main comes with each target.
target_compile_options(zuvo_fuzz_sources PRIVATE ${ZUVO_FUZZ_FLAGS} -fsanitize=fuzzer-no-link,address,undefined)
target_precompile_headers(zuvo_fuzz_sources PRIVATE <nlohmann/json.hpp> <optional> <string> <string_view> <vector>)
target_include_directories(zuvo_fuzz_sources SYSTEM PRIVATE ${CURL_INCLUDE_DIRS})
target_link_libraries(zuvo_fuzz_sources PUBLIC nlohmann_json::nlohmann_json OpenSSL::Crypto ${CMAKE_DL_LIBS})
