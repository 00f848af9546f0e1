// libcurl, opened on first use instead of linked. Linked, it and its own
// dependencies (LDAP, SASL, SSH, RTMP, GnuTLS...) are bound at every start,
// about 20 ms before main; the first request comes only once the page shows.
//
// The functions below are libcurl's, under the same names without "curl_".
// `easy_init` and `url` answer nullptr when the library cannot be opened; the
// others need it open (a handle, or `library()` checked first).
#pragma once

#include <curl/curl.h>

#include <string>

namespace zuvo::platform::curl {

// Every function used, each bound as "curl_" + its name.
// clang-format off
#define ZUVO_CURL_FUNCTIONS(X)                                                              \
  X(global_init) X(easy_strerror) X(version_info)                                           \
  X(easy_init) X(easy_cleanup) X(easy_setopt) X(easy_perform)                               \
  X(slist_append) X(slist_free_all)                                                         \
  X(mime_init) X(mime_free) X(mime_addpart) X(mime_name) X(mime_filename) X(mime_type)      \
  X(mime_data_cb)                                                                           \
  X(url) X(url_cleanup) X(url_set) X(url_get) X(free)
// clang-format on

struct Library {
#define ZUVO_CURL_FIELD(name) decltype(&::curl_##name) name = nullptr;
  ZUVO_CURL_FUNCTIONS(ZUVO_CURL_FIELD)
#undef ZUVO_CURL_FIELD
};

// The library, opened once; nullptr when it cannot be (`load_error` says why).
const Library* library();
std::string load_error();

inline CURLcode global_init(long flags) {
  return library()->global_init(flags);
}
inline const char* easy_strerror(CURLcode code) {
  return library()->easy_strerror(code);
}
inline curl_version_info_data* version_info(CURLversion which) {
  return library()->version_info(which);
}
inline CURL* easy_init() {
  return library() ? library()->easy_init() : nullptr;
}
inline void easy_cleanup(CURL* handle) {
  library()->easy_cleanup(handle);
}
template <class T>
CURLcode easy_setopt(CURL* handle, CURLoption option, T value) {
  return library()->easy_setopt(handle, option, value);
}
inline CURLcode easy_perform(CURL* handle) {
  return library()->easy_perform(handle);
}
inline curl_slist* slist_append(curl_slist* list, const char* text) {
  return library()->slist_append(list, text);
}
inline void slist_free_all(curl_slist* list) {
  library()->slist_free_all(list);
}
inline curl_mime* mime_init(CURL* handle) {
  return library()->mime_init(handle);
}
inline void mime_free(curl_mime* mime) {
  library()->mime_free(mime);
}
inline curl_mimepart* mime_addpart(curl_mime* mime) {
  return library()->mime_addpart(mime);
}
inline CURLcode mime_name(curl_mimepart* part, const char* name) {
  return library()->mime_name(part, name);
}
inline CURLcode mime_filename(curl_mimepart* part, const char* name) {
  return library()->mime_filename(part, name);
}
inline CURLcode mime_type(curl_mimepart* part, const char* type) {
  return library()->mime_type(part, type);
}
inline CURLcode mime_data_cb(curl_mimepart* part, curl_off_t size, curl_read_callback read, curl_seek_callback seek,
                             curl_free_callback free_user, void* user) {
  return library()->mime_data_cb(part, size, read, seek, free_user, user);
}
inline CURLU* url() {
  return library() ? library()->url() : nullptr;
}
inline void url_cleanup(CURLU* handle) {
  library()->url_cleanup(handle);
}
inline CURLUcode url_set(CURLU* handle, CURLUPart part, const char* text, unsigned flags) {
  return library()->url_set(handle, part, text, flags);
}
inline CURLUcode url_get(CURLU* handle, CURLUPart part, char** text, unsigned flags) {
  return library()->url_get(handle, part, text, flags);
}
inline void free(void* text) {
  library()->free(text);
}

}  // namespace zuvo::platform::curl
