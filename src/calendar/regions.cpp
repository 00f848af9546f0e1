/*
 * Sends the directory requests and turns each answer into a list for the page. The two city
 * commands check their arguments first and then meet in request_region_cities; the country list
 * has nothing to check and goes straight to send_region_request. When the answer comes, a
 * continuation passes it to read_region_reply, which decodes the rows and filters them. An error
 * at any step skips the rest and becomes the command's result.
 */
#include "calendar/regions.h"

#include "account/session_request.h"
#include "service/http_client.h"
#include "service/json_readers.h"
#include "service/reply.h"

#include <utility>

namespace zuvo::calendar {

using namespace service;

namespace {

constexpr std::string_view kCountriesPath = "/v1/region/countries";
constexpr std::string_view kCitiesPath = "/v1/region/cities/";
constexpr std::string_view kCountriesLabel = "国家列表";
constexpr std::string_view kCitiesLabel = "城市列表";
// 1 MiB. The request carries this cap and the reader gets the same number, so one constant keeps
// the two in step.
constexpr std::size_t kReplyCap = 1'048'576;

// The reply reading shared by the three commands: the network code after a
// failed send, the capped read, the error-status rule, the strict array.
template <class Data, class Public, class Decode, class Filter>
Result<std::vector<Public>> read_region_reply(Result<HttpResponse> response, std::string_view label, Decode decode,
                                              Filter filter) {
  // The error of a failed send goes on unchanged, and the response is dereferenced only after this
  // check.
  if (!response) return std::move(response).take_error();
  auto decoded = response_json_with_limit<std::vector<Data>>(*response, label, kReplyCap, decode);
  if (!decoded) return std::move(decoded).take_error();
  std::vector<Public> out;
  out.reserve(decoded->size());
  for (Data& data : *decoded) {
    // Order is kept and a refused row leaves no gap: three cities with one at latitude 95 give
    // two. If every row is refused the answer is an empty list, not an error.
    if (auto item = filter(std::move(data))) out.push_back(std::move(*item));
  }
  return out;
}

// A public GET: no token, sent through the retrying send.
Deferred<HttpResponse> send_region_request(const shell::AppHandle& app, const std::string& path,
                                           const std::optional<std::string>& query, const std::string& locale,
                                           std::string network_code) {
  auto prepared = account::public_request(app, HttpMethod::Get, path, locale);
  if (!prepared) return std::move(prepared).take_error();
  // A reference into prepared, so the cap and the query set below are on the request that is moved
  // into the send.
  ApiRequest& request = prepared->request;
  request.body_cap(kReplyCap);
  if (query) request.query("q", *query);
  return send_idempotent_get(prepared->client, std::move(request), std::move(network_code));
}

}  // namespace

Deferred<std::vector<DesktopRegionCity>> request_region_cities(const shell::AppHandle& app,
                                                               const std::string& country_code,
                                                               const std::optional<std::string>& query,
                                                               const std::string& locale) {
  // The code is two ASCII letters and the search text goes into the query
  // encoded: nothing from the page can change the path.
  std::string path = std::string(kCitiesPath) + country_code;
  // Whether a query is given picks the endpoint: "CN" alone asks /v1/region/cities/CN, with a
  // search text /v1/region/cities/CN/search and the text in q.
  if (query) path += "/search";
  return send_region_request(app, path, query, locale, "REGION_CITIES_NETWORK_ERROR")
      .then([](Result<HttpResponse> response) {
        // The continuation captures nothing, so it does not depend on the arguments still being
        // alive when the answer arrives.
        return read_region_reply<RegionCityData, DesktopRegionCity>(std::move(response), kCitiesLabel,
                                                                    decode_region_cities, public_region_city);
      });
}

Deferred<std::vector<DesktopRegionCountry>> list_region_countries(const shell::CommandEnv& env,
                                                                  std::optional<std::string> locale) {
  return send_region_request(env.app, std::string(kCountriesPath), std::nullopt, normalized_locale(locale),
                             "REGION_COUNTRIES_NETWORK_ERROR")
      .then([](Result<HttpResponse> response) {
        return read_region_reply<RegionCountryData, DesktopRegionCountry>(
            std::move(response), kCountriesLabel, decode_region_countries, public_region_country);
      });
}

Deferred<std::vector<DesktopRegionCity>> list_region_cities(const shell::CommandEnv& env, std::string country_code,
                                                            std::optional<std::string> locale) {
  auto code = normalized_country_code(country_code);
  // The error becomes the deferred result and no request is made.
  if (!code) return std::move(code).take_error();
  return request_region_cities(env.app, *code, std::nullopt, normalized_locale(locale));
}

Deferred<std::vector<DesktopRegionCity>> search_region_cities(const shell::CommandEnv& env, std::string country_code,
                                                              std::string query, std::optional<std::string> locale) {
  auto code = normalized_country_code(country_code);
  if (!code) return std::move(code).take_error();
  // The code is checked first, so when both arguments are bad the page gets
  // INVALID_REGION_COUNTRY.
  auto text = normalized_region_query(query);
  if (!text) return std::move(text).take_error();
  return request_region_cities(env.app, *code, *text, normalized_locale(locale));
}

}  // namespace zuvo::calendar
