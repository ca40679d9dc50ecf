/*
 * Fills JSON objects for API models with placeholder values chosen from each field's enum values,
 * type, format and name. The same number and now_ always give the same values. fill_missing walks
 * a model's fields and adds only the missing ones; in creation mode they come from creation_value,
 * otherwise from field_value. field_value calls model_value for nested models, and model_value
 * calls fill_missing again.
 */
#include "demo/value_generator.h"

#include <cstdint>

#include "demo/time_text.h"

namespace vellox::demo {
namespace {

// Fields named like this get timestamps after now_; other date-time fields get timestamps before
// it.
bool lies_ahead(std::string_view name) {
  return name.starts_with("next_") || name.starts_with("expires") || name == "keep_until" ||
         name == "available_until" || name == "until" || name == "access_expires_at" || name == "refresh_expires_at";
}

// Mixes the bits of the seed by xor-shifts and multiplications, so that nearby numbers give
// unrelated outputs.
std::uint64_t mix(std::uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ULL;
  value ^= value >> 33;
  return value;
}

}  // namespace

// The number and the salt both feed the seed, so one number gives different ids for different
// names. The result is the prefix, a '0', then 16 hex digits read from the low four bits of the
// mix upward.
std::string ValueGenerator::hex_id(std::string_view prefix, long long number, std::string_view salt) {
  std::uint64_t seed = static_cast<std::uint64_t>(number) * 1000003ULL;
  for (char c : salt) seed = seed * 131 + static_cast<unsigned char>(c);
  const std::uint64_t bits = mix(seed);
  static const char digits[] = "0123456789abcdef";
  std::string out(prefix);
  out += '0';
  for (int i = 0; i < 16; ++i) out += digits[(bits >> (4 * i)) & 0xF];
  return out;
}

json::Value ValueGenerator::scalar_value(const api::FieldDesc& field, long long number) const {
  const std::string_view name = field.name;
  // Enum values come before everything else: the first listed value is used whatever the type.
  if (!field.enum_values.empty()) return json::Value(field.enum_values.front());
  switch (field.value_type) {
    case api::ValueType::boolean:
      return json::Value(name == "enabled" || name == "valid" || name == "reachable" || name == "readable" ||
                         name == "writable" || name == "mounted" || name == "is_active");
    case api::ValueType::integer:
      if (name == "id") return json::Value(number);
      if (name.ends_with("_id")) return json::Value(1);
      // For example, number 7 gives 2 + 7 % 5 = 4.
      if (name.ends_with("_count") || name.ends_with("_jobs")) return json::Value(2 + number % 5);
      if (name.ends_with("_bytes")) return json::Value((number % 7 + 1) * 16106127360LL);
      if (name == "port") return json::Value(443);
      if (name.ends_with("_hour") || name == "hour") return json::Value(2);
      if (name.ends_with("_seconds")) return json::Value(86400 * 3 + 3600 * 5);
      if (name.ends_with("_days")) return json::Value(7);
      if (name.ends_with("_minutes")) return json::Value(30);
      return json::Value(1);
    case api::ValueType::number:
      if (name.ends_with("_percent")) return json::Value(42.5);
      if (name.ends_with("_ms")) return json::Value(18.4);
      return json::Value(1.5);
    case api::ValueType::model:
      return json::Value(json::Value::Object{});
    case api::ValueType::string:
      break;
  }
  const std::string_view format = field.format;
  if (format == "date-time") {
    // For example, number 5 gives 3600 * (5 % 48 + 1) = 21600 seconds, ahead of or behind now_
    // depending on lies_ahead.
    const long long offset = 3600LL * (number % 48 + 1);
    return json::Value(iso_timestamp(lies_ahead(name) ? now_ + offset : now_ - offset));
  }
  if (format == "date") return json::Value(iso_date(now_ - 86400LL * (number % 30)));
  if (format == "email") return json::Value("user" + std::to_string(number) + "@example.com");
  if (format == "uri") return json::Value("https://vellox-demo.example.com/" + std::string(name));
  if (format == "ipv4") return json::Value("10.0.0." + std::to_string(number % 250 + 2));
  if (name == "snapshot_id") return json::Value(hex_id("snap-", number, name));
  if (name == "volume_id") return json::Value(hex_id("vol-", number, name));
  if (name == "resource_id") return json::Value(hex_id("i-", number, name));
  // Two ids with different salts are joined, so the key is 4 + 17 + 17 = 38 characters long.
  if (name == "api_key") return json::Value(hex_id("vxk_", number, "api key") + hex_id("", number, "more"));
  if (name == "region" || name == "target_region") return json::Value("eu-central-1");
  if (name == "version") return json::Value("3.2.4");
  if (name == "timezone") return json::Value("UTC");
  if (name == "hostname") return json::Value("host-" + std::to_string(number) + ".internal");
  // Number 3 gives 'f' + 3 = 'i'.
  if (name == "device") return json::Value("/dev/xvd" + std::string(1, static_cast<char>('f' + number % 10)));
  if (name == "file_system") return json::Value("ext4");
  if (name == "message" || name == "status_message" || name == "error_message") return json::Value("");
  if (name == "name") return json::Value("item-" + std::to_string(number));
  return json::Value(std::string(name) + "-" + std::to_string(number));
}

json::Value ValueGenerator::field_value(const api::FieldDesc& field, long long number) const {
  // Lists hold one generated object only when they are plain lists of models; deeper lists and
  // lists of scalars stay empty.
  if (field.list_depth > 0) {
    json::Value::Array items;
    if (field.value_type == api::ValueType::model && field.list_depth == 1) {
      items.push_back(model_value(*field.model, number));
    }
    return json::Value(std::move(items));
  }
  if (field.value_type == api::ValueType::model) return model_value(*field.model, number);
  return scalar_value(field, number);
}

json::Value ValueGenerator::creation_value(const api::FieldDesc& field, long long number) const {
  const std::string_view name = field.name;
  // Server-side fields keep their usual generated values even when something is created: all
  // date-times, counters, sizes, ids, the api key, the version and enum fields.
  const bool server_side = field.format == "date-time" || name.ends_with("_count") || name.ends_with("_bytes") ||
                           name.ends_with("_jobs") || name.ends_with("_id") || name == "api_key" || name == "version" ||
                           !field.enum_values.empty();
  // This test comes before server_side, which also covers date-times, so "last_" timestamps start
  // empty.
  if (name.starts_with("last_") && field.format == "date-time") return json::Value("");  // nothing happened yet
  if (server_side || field.value_type == api::ValueType::model) return field_value(field, number);
  if (field.list_depth > 0) return json::Value(json::Value::Array{});
  if (name == "priority") return json::Value(50);
  if (name == "interval") return json::Value(1);
  if (name == "retention_daily") return json::Value(7);
  if (name == "timezone") return json::Value("UTC");
  switch (field.value_type) {
    case api::ValueType::boolean:
      // Of the booleans, only these two names start as true when something is created.
      return json::Value(name == "enabled" || name == "is_active");
    case api::ValueType::integer:
      return json::Value(0);
    case api::ValueType::number:
      return json::Value(0.0);
    default:
      return json::Value("");
  }
}

json::Value ValueGenerator::model_value(const api::ModelDesc& model, long long number) const {
  json::Value object(json::Value::Object{});
  fill_missing(object, model, number);
  return object;
}

void ValueGenerator::fill_missing(json::Value& object, const api::ModelDesc& model, long long number,
                                  bool creation) const {
  // A value that is not an object is replaced by an empty one, which loses anything it held.
  if (!object.is_object()) object = json::Value(json::Value::Object{});
  for (const api::FieldDesc& field : model.fields) {
    json::Value* present = object.find(field.name);
    if (present == nullptr) {
      object.set(std::string(field.name), creation ? creation_value(field, number) : field_value(field, number));
    } else if (field.value_type == api::ValueType::model && field.list_depth == 0 && present->is_object()) {
      fill_missing(*present, *field.model, number, creation);
    }
  }
}

}  // namespace vellox::demo
