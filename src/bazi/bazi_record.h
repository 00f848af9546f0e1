// The bazi archive's records: the service's list reply read strictly
// (BaziListData of BaziRecordData items) and the page's form of a record
// (DesktopBaziRecord) with public_bazi_record between them.
//
// Strict reading: a listed key of the wrong JSON type, one field given twice
// (also under two of its aliases) or an item of another shape makes the whole
// reply undecodable; keys not listed are skipped.
#pragma once

#include "platform/json.h"
#include "service/input_checks.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zuvo::bazi {

// One record of the service's list.
struct BaziRecordData {
  std::string bazi;
  std::optional<std::int64_t> bazi_id;
  std::string birth_location;
  std::optional<service::BaziCoordinateData> birth_latitude;
  std::optional<service::BaziCoordinateData> birth_longitude;
  std::optional<std::string> birth_time;
  std::string birth_timezone;
  std::string category;
  std::string gender;
  std::optional<Json> id;  // any JSON value; null counts as absent
  std::string location;
  bool is_default = false;
  bool is_dst = false;
  bool is_solar_time = false;
  bool is_south = false;
  bool is_unknown_time = false;
  std::string name;
  std::optional<std::string> note;
  std::optional<std::string> solar_time;
  std::vector<std::string> tags;  // a string, or an object's `name`
  std::optional<std::string> updated_at;
  std::optional<std::string> uuid;
};

struct BaziListPaginationData {
  std::uint32_t limit = 0;
  std::uint32_t page = 0;
  std::uint64_t total = 0;
  std::uint32_t total_pages = 0;
};

// The `data` of the list reply.
struct BaziListData {
  std::vector<BaziRecordData> list;
  std::optional<BaziListPaginationData> pagination;
};

std::optional<BaziRecordData> decode_bazi_record_data(const Json& value);
std::optional<BaziListPaginationData> decode_bazi_list_pagination(const Json& value);
std::optional<BaziListData> decode_bazi_list_data(const Json& value);

// One record as the page sees it; keys written in the order below.
struct DesktopBaziRecord {
  std::string bazi;
  std::optional<double> birth_latitude;  // finite, or null
  std::string birth_location;
  std::optional<double> birth_longitude;
  std::optional<std::string> birth_time;
  std::string birth_timezone;
  std::string category;
  std::string gender;
  std::string id;
  bool is_default = false;
  bool is_dst = false;
  bool is_solar_time = false;
  bool is_south = false;
  bool is_unknown_time = false;
  std::string name;
  std::optional<std::string> note;
  std::optional<std::int64_t> server_id;
  std::optional<std::string> solar_time;
  std::vector<std::string> tags;
  std::optional<std::string> updated_at;
};

struct DesktopBaziRecordPage {
  std::vector<DesktopBaziRecord> items;
  std::uint32_t limit = 1;
  std::uint32_t page = 1;
  std::uint64_t total = 0;
  std::uint32_t total_pages = 0;
};

void to_json(Json& j, const DesktopBaziRecord& record);
void to_json(Json& j, const DesktopBaziRecordPage& page);

// Prefix of the ids given to records that the service sent without any id.
// The colon keeps such an id from ever passing the record id rule, so it is
// never sent back for a save or a delete.
inline constexpr std::string_view kLocalRecordIdPrefix = "local:";

// The page's record; takes the server record's texts over. A record without
// `id`, `uuid` and `baziId` gets an id of its own ("local:" and a number
// unique in this process), so two such records never share one.
DesktopBaziRecord public_bazi_record(BaziRecordData&& record);

}  // namespace zuvo::bazi
