#pragma once
// Finds the operation of the API schema that a request names, and says what kind of
// work it is (a list, a read, a create, an action on one object, a report, ...), all
// from the operation's method, path template and models.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"

namespace vellox::demo {

enum class OperationKind {
  token,             // the token service: issue, refresh or verify tokens
  support_archive,   // a ZIP file of the server's logs
  report,            // rows with columns: a CSV file or the same rows as JSON
  list,              // the objects of a collection, a page at a time
  create,            // a new object in a collection
  read,              // one object
  update,            // PUT or PATCH of one object
  remove,            // DELETE of one object
  sub_list,          // objects that belong to one object (a backup's snapshots)
  item_action,       // POST to an action of one object (a policy's "run")
  singleton_read,    // a settings page or a system status
  singleton_update,  // PUT or PATCH of a settings page
  collection_action  // POST to an action of a whole collection or settings page
};

struct Route {
  const api::ServiceDesc* service = nullptr;
  const api::OperationDesc* operation = nullptr;
  OperationKind kind = OperationKind::read;
  std::string collection;  // the service's tag: "policies"
  std::string id_param;    // the path parameter naming the object: "policy_id"; empty when none
  std::string action;      // "run", "logs", "snapshots", "acknowledge_all"; empty for plain items
  std::string singleton;   // "settings/cleanup", "system/info"; empty when not a page
};

struct RouteMatch {
  const Route* route = nullptr;
  std::map<std::string, std::string> path_values;  // path parameter name to its text
  bool path_known = false;                         // some operation has this path
};

class RouteTable {
 public:
  // Every operation of every service of the catalogue.
  explicit RouteTable(std::span<const api::ServiceDesc> services);

  // `path` is relative to the API's base ("/policies/12/run/"), already percent-decoded.
  RouteMatch match(std::string_view method, std::string_view path) const;

  const std::vector<Route>& routes() const { return routes_; }

 private:
  std::vector<Route> routes_;
};

// The literal and parameter segments of a path template or a request path, without the
// empty pieces that the leading and trailing slashes make.
std::vector<std::string> path_segments(std::string_view path);

}  // namespace vellox::demo
