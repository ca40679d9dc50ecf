/*
 * Answers a list operation with one page of a collection's records. Records are filtered by each
 * non-paging query parameter the operation declares, sorted by the ordering parameter, and cut to
 * the requested page. Each record on the page is projected onto the model of the response's
 * results field. The answer holds count, next and previous links built from the Host header and
 * request path, and the page's results.
 */
#include <algorithm>
#include <cstdlib>

#include "demo/handlers/operation_handlers.h"
#include "demo/model_fields.h"
#include "demo/query_values.h"
#include "demo/text_case.h"
#include "demo/value_text.h"

namespace vellox::demo {
namespace {

// Query parameters that shape the page rather than filter the objects.
bool is_paging(const std::string& name) { return name == "page" || name == "page_size" || name == "ordering"; }

// A query value matches a field holding that value, or a list holding it.
bool matches_filter(const json::Value* value, const std::string& wanted, const api::ParamDesc& param) {
  // A record without the field is not excluded by a filter on it.
  if (value == nullptr) return true;
  // Boolean query values pass through canonical_boolean before they are compared with the record's
  // text.
  const std::string expected = param.value_type == api::ValueType::boolean ? canonical_boolean(wanted) : wanted;
  if (value->is_array()) {
    for (const json::Value& item : value->as_array()) {
      if (text_of(&item) == expected) return true;
    }
    return false;
  }
  return text_of(value) == expected;
}

// "search" looks for its word, in any letter case, in the object's names.
bool matches_search(const json::Value& record, const std::string& word) {
  const std::string needle = lower(word);
  bool found = false;
  // A match in any one of these fields is enough.
  for (const char* field : {"name", "username", "email", "bucket", "hostname"}) {
    found = found || lower(text_of(record.find(field))).find(needle) != std::string::npos;
  }
  return found;
}

bool keeps(const json::Value& record, const QueryValues& query, const api::OperationDesc& operation) {
  bool keep = true;
  for (const api::ParamDesc& param : operation.params) {
    const std::string name(param.name);
    const auto given = query.find(name);
    // Only parameters the operation declares are considered, so unknown query names are ignored;
    // absent ones and page, page_size and ordering never filter.
    if (given == query.end() || is_paging(name)) continue;
    if (name == "search") {
      // Only the first search value is used.
      keep = keep && matches_search(record, given->second.front());
      continue;
    }
    // Each repeated value must match on its own, so ?status=a&status=b keeps only records matching
    // both, while a comma-separated "a,b" keeps records matching either.
    for (const std::string& wanted : given->second) {
      if (param.comma_separated) {
        // Any of the listed values.
        bool any = false;
        for (const std::string& item : comma_items(wanted)) any = any || matches_filter(record.find(name), item, param);
        keep = keep && any;
      } else {
        keep = keep && matches_filter(record.find(name), wanted, param);
      }
    }
  }
  return keep;
}

// Integers are kept as their digits; ordering compares them as numbers.
double number_of(const json::Value& value) {
  // strtod on the digit text lets integers too large for long long still be ordered, with a
  // double's precision.
  return value.is_integer() ? std::strtod(value.integer_digits().c_str(), nullptr) : value.as_double();
}

bool less_by(const json::Value* a, const json::Value* b) {
  // A missing field sorts before a present one, and two missing fields compare equal.
  if (a == nullptr || b == nullptr) return a == nullptr && b != nullptr;
  if (a->is_number() && b->is_number()) return number_of(*a) < number_of(*b);
  // Mixed number and text, or two texts, compare as text, so "10" sorts before "9".
  return text_of(a) < text_of(b);
}

// "ordering=name" sorts by a field, "ordering=-name" the other way round; ties keep
// their order.
void order(std::vector<const json::Value*>& selected, const QueryValues& query) {
  const auto ordering = first_value(query, "ordering");
  if (!ordering || ordering->empty()) return;
  const bool descending = ordering->front() == '-';
  const std::string field = descending ? ordering->substr(1) : *ordering;
  std::stable_sort(selected.begin(), selected.end(), [&](const json::Value* a, const json::Value* b) {
    // Descending order swaps the arguments rather than negating the result, so equal keys stay
    // equal and the stable sort keeps their order.
    return descending ? less_by(b->find(field), a->find(field)) : less_by(a->find(field), b->find(field));
  });
}

}  // namespace

DemoReply answer_list(ServerState& state, RequestContext& context) {
  Collection* collection = state.store.collection(context.route.collection);
  const api::FieldDesc* results = model_field(context.route.operation->response_model, "results");
  // A missing collection, or a response with no results model, gives 500 rather than an empty
  // page.
  if (collection == nullptr || results == nullptr || results->model == nullptr) {
    return detail_reply(500, "The server has no data for this list.");
  }
  const QueryValues& query = context.request.query;
  std::vector<const json::Value*> selected;
  for (const json::Value& record : collection->records) {
    if (keeps(record, query, *context.route.operation)) selected.push_back(&record);
  }
  order(selected, query);
  // page_size defaults to 50 and is clamped to 1 through 500; page defaults to 1.
  const long long page_size = std::clamp(std::stoll(first_value(query, "page_size").value_or("50")), 1LL, 500LL);
  const long long page = std::stoll(first_value(query, "page").value_or("1"));
  const long long count = static_cast<long long>(selected.size());
  // Page 1 is always valid, even for an empty list, and any later page must start before count.
  // Example: with 120 records and size 50, page 4 starts at 150, which is at least 120, so it is
  // refused.
  if (page < 1 || (page > 1 && (page - 1) * page_size >= count)) return detail_reply(404, "Invalid page.");

  const auto host = context.request.headers.find("host");
  const std::string base = "https://" +
                           (host == context.request.headers.end() ? std::string("127.0.0.1") : host->second) +
                           context.request.path + "?page_size=" + std::to_string(page_size) + "&page=";
  json::Value::Array items;
  for (long long i = (page - 1) * page_size; i < std::min(count, page * page_size); ++i) {
    const json::Value* key = selected[static_cast<std::size_t>(i)]->find(collection->key_field);
    // The record's integer key is the number handed to project; a record without one uses its
    // position in the filtered, sorted list, counted from 1.
    const long long number = key != nullptr && key->is_integer() ? std::stoll(key->integer_digits()) : i + 1;
    items.push_back(state.store.project(*selected[static_cast<std::size_t>(i)], *results->model, number));
  }
  json::Value answer(json::Value::Object{
      {"count", json::Value(count)},
      {"next", json::Value(page * page_size < count ? base + std::to_string(page + 1) : std::string())},
      {"previous", json::Value(page > 1 ? base + std::to_string(page - 1) : std::string())},
      {"results", json::Value(std::move(items))}});
  return json_reply(200, answer);
}

}  // namespace vellox::demo
