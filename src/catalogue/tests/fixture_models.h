/*
 * Builds a fixed graph of model descriptors, plus a map from class name to descriptor, for the
 * ModelParameter tests. A field points at its nested model through a ModelDesc pointer, which is
 * how the expansion walks from Job to Target to Window. The fourth FieldDesc value matches how
 * many list[ wrappers the type text has: 0 for str, 1 for list[str], 2 for list[list[str]]. Each
 * ModelDesc takes its class name, a lower-case name, its field array, a flag and its required
 * names. Window is the only model with a false flag, and it is the only one the tests expect a
 * missing-REQUIRED_PROPERTIES warning for. Because everything sits in an anonymous namespace, each
 * file that includes this header gets its own copies.
 */
#pragma once
// A small hand-written model set for the body expansion:
//   Job    name (required), tags list[str], target Target, items list[Item]
//   Target region (required), window Window
//   Window start; declares no required properties
//   Item   id
//   Extras grid list[list[str]], when datetime, note (no setter docstring),
//          meta Meta, bundle Bundle; declares an empty required list
//   Meta   meta__id, label
//   Bundle items list[Item] (expands to no option)
#include <string>
#include <string_view>
#include <vector>

#include "generated/hand_written_runtime/descriptors.h"
#include "src/catalogue/catalogue_maps.h"

namespace fixture {
namespace {

using vellox::api::FieldDesc;
using vellox::api::ModelDesc;
using vellox::api::ValueType;

// These are declared ahead because field arrays take the address of models defined further down,
// such as &WINDOW inside TARGET_FIELDS.
extern const ModelDesc JOB, TARGET, WINDOW, ITEM, EXTRAS, META, BUNDLE;

constexpr std::string_view JOB_REQUIRED[] = {"name"};
// The tests expect target__region to be required because of this list, even though Job's own
// target field is not required.
constexpr std::string_view TARGET_REQUIRED[] = {"region"};

// The setter docstring has a section, so only the suffixed line gives the help text "First hour of
// the window.".
const FieldDesc WINDOW_FIELDS[] = {
    {"start",
     "str",
     ValueType::string,
     0,
     nullptr,
     "",
     "Sets the start of this Window.\n\nFirst hour of the window.  # noqa: E501\n\n:param start: The start of this "
     "Window.  # noqa: E501\n:type: str",
     {},
     "",
     false,
     {}},
};
const FieldDesc ITEM_FIELDS[] = {
    {"id", "str", ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
};
// The tests expect this docstring's help to read "Region & zone.\nLower case.", with the &amp;
// decoded and the <br/> turned into a line break.
const FieldDesc TARGET_FIELDS[] = {
    {"region",
     "str",
     ValueType::string,
     0,
     nullptr,
     "",
     "Sets the region of this Target.\n\nRegion &amp; zone.<br/>Lower case.  # noqa: E501\n\n:param region: The region "
     "of this Target.  # noqa: E501\n:type: str",
     {},
     "",
     true,
     {}},
    {"window", "Window", ValueType::model, 0, &WINDOW, "", "", {}, "", false, {}},
};
// The tests expect "tags", with one list level, to take "*" arguments. "items", a list of models,
// produces a not-supported warning and no option.
const FieldDesc JOB_FIELDS[] = {
    {"name",
     "str",
     ValueType::string,
     0,
     nullptr,
     "",
     "Sets the name of this Job.\n\nName of the job.  # noqa: E501\n\n:param name: The name of this Job.  # noqa: "
     "E501\n:type: str",
     {},
     "",
     true,
     {}},
    {"tags",
     "list[str]",
     ValueType::string,
     1,
     nullptr,
     "",
     "Sets the tags of this Job.\n\nTags.  # noqa: E501\n\n:param tags: The tags of this Job.  # noqa: E501\n:type: "
     "list[str]",
     {},
     "",
     false,
     {}},
    {"target", "Target", ValueType::model, 0, &TARGET, "", "", {}, "", false, {}},
    {"items", "list[Item]", ValueType::model, 1, &ITEM, "", "", {}, "", false, {}},
};
const FieldDesc META_FIELDS[] = {
    {"meta__id", "str", ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
    {"label", "str", ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
};
const FieldDesc BUNDLE_FIELDS[] = {
    {"items", "list[Item]", ValueType::model, 1, &ITEM, "", "", {}, "", false, {}},
};
// The tests expect "note", which has an empty docstring, to get empty help. EXTRAS declares an
// empty required list, so none of its options are required and it gets no required-properties
// warning.
const FieldDesc EXTRAS_FIELDS[] = {
    {"grid", "list[list[str]]", ValueType::string, 2, nullptr, "", "", {}, "", false, {}},
    {"when",
     "datetime",
     ValueType::string,
     0,
     nullptr,
     "",
     "Sets the when of this Extras.\n\nA time.  # noqa: E501\n\n:param when: The when of this Extras.  # noqa: "
     "E501\n:type: datetime",
     {},
     "",
     false,
     {}},
    {"note", "str", ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
    {"meta", "Meta", ValueType::model, 0, &META, "", "", {}, "", false, {}},
    {"bundle", "Bundle", ValueType::model, 0, &BUNDLE, "", "", {}, "", false, {}},
};

const ModelDesc JOB{"Job", "job", JOB_FIELDS, true, JOB_REQUIRED};
const ModelDesc TARGET{"Target", "target", TARGET_FIELDS, true, TARGET_REQUIRED};
const ModelDesc WINDOW{"Window", "window", WINDOW_FIELDS, false, {}};
const ModelDesc ITEM{"Item", "item", ITEM_FIELDS, true, {}};
const ModelDesc EXTRAS{"Extras", "extras", EXTRAS_FIELDS, true, {}};
const ModelDesc META{"Meta", "meta", META_FIELDS, true, {}};
const ModelDesc BUNDLE{"Bundle", "bundle", BUNDLE_FIELDS, true, {}};

// The function-local static is built on the first call and returned on every call after that. Each
// key equals the first string of its ModelDesc.
const catalogue::ModelMap& models() {
  static const catalogue::ModelMap map({{"Job", &JOB},
                                        {"Target", &TARGET},
                                        {"Window", &WINDOW},
                                        {"Item", &ITEM},
                                        {"Extras", &EXTRAS},
                                        {"Meta", &META},
                                        {"Bundle", &BUNDLE}});
  return map;
}

}  // namespace
}  // namespace fixture
