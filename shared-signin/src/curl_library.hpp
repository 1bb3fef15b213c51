// libcurl, opened the first time a transfer needs it instead of when the
// program starts: loading it with the libraries it brings (TLS, LDAP, SSH)
// costs every start-up 15-20 ms, before the first window can be made.
#pragma once

#include <curl/curl.h>

namespace kelmo::shared_signin {

// The library's functions that the HTTP client calls.
struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_easy_strerror) easy_strerror;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_slist_append) slist_append;
  decltype(&curl_slist_free_all) slist_free_all;
};

// The library, opened and set up once for the whole program; null when it
// cannot be opened or lacks a function (an older libcurl).
const CurlLibrary* curl_library();

}  // namespace kelmo::shared_signin
