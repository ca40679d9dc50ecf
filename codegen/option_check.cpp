/*
 * Validates the option names of one operation's command and the uniqueness of command names across
 * the API. check_command_options feeds each parameter and each body option into an OptionSet,
 * which maps every option name to a text naming its owner and starts seeded with the fixed
 * options, so the first repeated name throws SchemaError naming both owners. Body models are
 * walked depth first, with the chain of models entered kept to catch a model that contains itself.
 */
#include "codegen/option_check.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "codegen/naming.h"
#include "codegen/schema_error.h"

namespace vellox::codegen {
namespace {

const Model& model_named(const Api& api, const std::string& schema_name, const std::string& place) {
  for (const Model& model : api.models) {
    if (model.schema_name == schema_name) return model;
  }
  // A schema name that no model carries is refused at the caller's place.
  throw SchemaError(place, "unresolved model " + schema_name);
}

bool is_fixed(const std::string& name) {
  return std::any_of(std::begin(FIXED_OPTION_NAMES), std::end(FIXED_OPTION_NAMES),
                     [&](const char* fixed) { return name == fixed; });
}

class OptionSet {
 public:
  OptionSet(const Api& api, const Operation& operation)
      : api_(api), place_("operation '" + operation.operation_id + "'") {
    // With this seeding, a parameter named "host" collides at once with "the fixed option".
    for (const char* fixed : FIXED_OPTION_NAMES) owners_[fixed] = "the fixed option";
  }

  void add(const std::string& name, const std::string& owner) {
    // emplace keeps the first owner, so the message names whoever took the name first.
    const auto [existing, inserted] = owners_.emplace(name, owner);
    if (!inserted) {
      throw SchemaError(place_, "the command option '" + name + "' would be given twice: by " + existing->second +
                                    " and by " + owner);
    }
  }

  // path holds the schema names of the models entered so far; pushed on entry and popped on exit,
  // so one model reached twice through sibling fields is not taken for a cycle.
  void add_body(const Model& model, const std::string& holder, std::vector<std::string>& path) {
    if (std::find(path.begin(), path.end(), model.schema_name) != path.end()) {
      throw SchemaError(place_, "the body model " + model.schema_name + " contains itself");
    }
    path.push_back(model.schema_name);
    for (const Field& field : model.fields) {
      const std::string owner = "the body field '" + field.name + "' of " + model.schema_name;
      // Reserved names are checked against the field's own name at every depth, although a nested
      // option carries a prefix.
      if (is_fixed(field.name) || field.name == "page" || field.name == "page_size") {
        throw SchemaError(place_, owner + " uses the reserved name '" + field.name + "'");
      }
      if (field.type.kind == ValueKind::model && field.type.list_depth == 0) {
        // Holders are tracked across the whole body, not per level: an option is named only by its
        // nearest holder, so field "inner" in the model held by "schedule" gives "inner__x", not
        // "schedule__inner__x", and two holders of one name would give the same options.
        if (!holders_.insert(field.name).second) {
          throw SchemaError(place_, "two nested models of the body are held by fields named '" + field.name + "'");
        }
        add_body(model_named(api_, field.type.model_name, place_), field.name, path);
      } else if (field.type.kind == ValueKind::model) {
        continue;  // a list of models gives no option
      } else {
        // A root field keeps its name; field "frequency" of the model held by "schedule" becomes
        // "schedule__frequency".
        add(holder.empty() ? field.name : holder + "__" + field.name, owner);
      }
    }
    path.pop_back();
  }

  const Api& api() const { return api_; }
  const std::string& place() const { return place_; }

 private:
  const Api& api_;
  std::string place_;
  std::map<std::string, std::string> owners_;
  std::set<std::string> holders_;
};

}  // namespace

void check_command_options(const Api& api, const Operation& operation) {
  OptionSet options(api, operation);
  for (const Param& param : operation.params) {
    // Only an operation with a body model takes the name "body" for its body parameter.
    if (!operation.body_model.empty() && param.name == "body") {
      throw SchemaError(options.place(), "the parameter 'body' would take the name of the body parameter");
    }
    options.add(param.name, "the parameter '" + param.name + "'");
  }
  if (!operation.body_model.empty()) {
    std::vector<std::string> path;
    // The walk starts at the root with an empty holder, so root fields give bare option names.
    options.add_body(model_named(api, operation.body_model, options.place()), "", path);
  }
}

void check_command_names(const Api& api) {
  std::map<std::string, const Operation*> by_command;
  for (const Service& service : api.services) {
    for (const Operation& operation : service.operations) {
      const std::string command = command_name(operation.operation_id);
      // by_command spans all services, so one command from two services is refused too; the
      // operation found first is named first.
      const auto [existing, inserted] = by_command.emplace(command, &operation);
      if (!inserted) {
        throw SchemaError("paths", "the operations '" + existing->second->operation_id + "' and '" +
                                       operation.operation_id + "' both give the command '" + command + "'");
      }
    }
  }
}

}  // namespace vellox::codegen
