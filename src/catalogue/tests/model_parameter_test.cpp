#include "src/catalogue/model_parameter.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "src/catalogue/tests/fixture_models.h"
#include "src/catalogue/tests/log_capture.h"
#include "src/catalogue/type_text.h"
#include "src/common/failures.h"
#include "src/json/writer.h"

namespace {

using catalogue::Argument;
using catalogue::ArgumentValues;
using catalogue::ModelParameter;
using Strings = std::vector<std::string>;

Strings names_of(const std::vector<Argument>& arguments) {
  Strings names;
  for (const Argument& argument : arguments) names.push_back(argument.name());
  return names;
}

const Argument& named(const std::vector<Argument>& arguments, std::string_view name) {
  const auto it = std::find_if(arguments.begin(), arguments.end(), [&](const Argument& a) { return a.name() == name; });
  if (it == arguments.end()) throw std::logic_error("no argument " + std::string(name));
  return *it;
}

std::string body_json(const vellox::api::Model& model) { return json::dump_pretty(model.to_json()); }

TEST(ModelParameterTest, ExpandsNestedModelsWithTheNearestFieldAsPrefix) {
  fixture::LogCapture log("INFO");
  ModelParameter root("body", fixture::JOB, nullptr, fixture::models());
  const std::vector<Argument> arguments = root.to_arguments();

  EXPECT_EQ(names_of(arguments), (Strings{"name", "tags", "target__region", "window__start"}));
  EXPECT_TRUE(named(arguments, "name").required());
  EXPECT_FALSE(named(arguments, "name").nargs().has_value());
  EXPECT_FALSE(named(arguments, "tags").required());
  EXPECT_EQ(named(arguments, "tags").nargs(), std::optional<std::string>("*"));
  // Required comes from the nested model's own list, although target is optional in Job.
  EXPECT_TRUE(named(arguments, "target__region").required());
  EXPECT_FALSE(named(arguments, "window__start").required());

  // Help texts are the descriptions of the setters' docstrings.
  EXPECT_EQ(named(arguments, "name").description(), "Name of the job.");
  EXPECT_EQ(named(arguments, "target__region").description(), "Region & zone.\nLower case.");
  EXPECT_EQ(named(arguments, "window__start").description(), "First hour of the window.");

  ASSERT_EQ(root.children().size(), 1u);
  const ModelParameter& target = *root.children()[0];
  EXPECT_EQ(target.parameter_name(), "target");
  EXPECT_EQ(target.parent(), &root);
  ASSERT_EQ(target.children().size(), 1u);
  EXPECT_EQ(target.children()[0]->parameter_name(), "window");

  // One warning for the model without required properties, one for the list of models;
  // none for the models that declare their list.
  EXPECT_EQ(log.messages("WARNING"),
            (Strings{"'Window' doesn't have 'REQUIRED_PROPERTIES'", "Got 'list[Item]' which is not supported"}));
}

TEST(ModelParameterTest, EdgeFieldsOfTheExpansion) {
  fixture::LogCapture log("INFO");
  ModelParameter root("body", fixture::EXTRAS, nullptr, fixture::models());
  const std::vector<Argument> arguments = root.to_arguments();

  EXPECT_EQ(names_of(arguments), (Strings{"grid", "when", "note", "meta__meta__id", "meta__label"}));
  // A list of lists is a list of plain values; an unknown type text is one plain value.
  EXPECT_EQ(named(arguments, "grid").nargs(), std::optional<std::string>("*"));
  EXPECT_FALSE(named(arguments, "when").nargs().has_value());
  EXPECT_EQ(named(arguments, "when").description(), "A time.");
  // No setter docstring: empty help.
  EXPECT_EQ(named(arguments, "note").description(), "");
  // A model that declares an empty required list makes nothing required and warns nothing
  // about required properties.
  for (const Argument& argument : arguments) EXPECT_FALSE(argument.required()) << argument.name();
  EXPECT_EQ(log.messages("WARNING"), (Strings{"Got 'list[Item]' which is not supported"}));
  // The bundle's expansion gives no option, but the child is still recorded.
  ASSERT_EQ(root.children().size(), 2u);
  EXPECT_EQ(root.children()[1]->parameter_name(), "bundle");
}

TEST(ModelParameterTest, BuildsTheWorkedExampleAndEmptiesTheMap) {
  ModelParameter root("body", fixture::JOB, nullptr, fixture::models());
  root.to_arguments();
  ArgumentValues values{{"name", std::string("nightly")},
                        {"tags", Strings{"a", "b"}},
                        {"target__region", std::string("eu")},
                        {"window__start", std::monostate{}}};
  const auto built = root.from_arguments(values);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->first, "body");
  EXPECT_EQ(built->second.class_name(), "Job");
  EXPECT_EQ(body_json(built->second), R"({
    "name": "nightly",
    "tags": [
        "a",
        "b"
    ],
    "target": {
        "region": "eu"
    }
})");
  EXPECT_TRUE(values.empty());

  ArgumentValues with_window{
      {"name", std::string("nightly")}, {"target__region", std::string("eu")}, {"window__start", std::string("9")}};
  const auto nested = root.from_arguments(with_window);
  ASSERT_TRUE(nested.has_value());
  EXPECT_EQ(body_json(nested->second), R"({
    "name": "nightly",
    "target": {
        "region": "eu",
        "window": {
            "start": "9"
        }
    }
})");
  EXPECT_TRUE(with_window.empty());
}

TEST(ModelParameterTest, ValuesPresentAbsentAndEmpty) {
  ModelParameter root("body", fixture::EXTRAS, nullptr, fixture::models());
  root.to_arguments();

  // Absent values give no field and no nested model; the root is built all the same.
  ArgumentValues none{{"grid", std::monostate{}}, {"note", std::monostate{}}, {"meta__label", std::monostate{}}};
  const auto empty = root.from_arguments(none);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->first, "body");
  EXPECT_TRUE(empty->second.values().empty());
  EXPECT_TRUE(none.empty());

  ArgumentValues nothing;
  const auto from_nothing = root.from_arguments(nothing);
  ASSERT_TRUE(from_nothing.has_value());
  EXPECT_TRUE(from_nothing->second.values().empty());

  // An empty list and an empty text are values; only the leading prefix is cut.
  ArgumentValues given{{"grid", Strings{}}, {"note", std::string()}, {"meta__meta__id", std::string("m1")}};
  const auto built = root.from_arguments(given);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(body_json(built->second), R"({
    "grid": [],
    "meta": {
        "meta__id": "m1"
    },
    "note": ""
})");
}

TEST(ModelParameterTest, ChildTakesOnlyItsPrefixedKeys) {
  ModelParameter root("body", fixture::JOB, nullptr, fixture::models());
  root.to_arguments();
  const ModelParameter& target = *root.children()[0];
  ArgumentValues values{
      {"name", std::string("n")}, {"target__region", std::string("eu")}, {"window__start", std::monostate{}}};
  // window (a child of target) ran first in a whole-tree call; here target alone walks:
  // its own child removes window__start, target removes target__region, name stays.
  const auto built = target.from_arguments(values, true);
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(built->first, "target");
  ASSERT_EQ(values.size(), 1u);
  EXPECT_EQ(values[0].first, "name");

  ArgumentValues absent{{"target__region", std::monostate{}}, {"other", std::string("x")}};
  EXPECT_FALSE(target.from_arguments(absent, true).has_value());
  ASSERT_EQ(absent.size(), 1u);
  EXPECT_EQ(absent[0].first, "other");
}

TEST(ModelParameterTest, RefusedValuesTravelUp) {
  ModelParameter root("body", fixture::JOB, nullptr, fixture::models());
  root.to_arguments();
  // Job requires name: the model refuses to be built without it.
  ArgumentValues values{{"tags", Strings{"a"}}};
  EXPECT_THROW(root.from_arguments(values), vellox::InvalidValueError);
}

TEST(ArgumentTest, TextFormOfAListIsItsBareNames) {
  EXPECT_EQ(catalogue::to_string({}), "[]");
  EXPECT_EQ(catalogue::to_string({Argument("policy_id", "Policy", true), Argument("name", "", false, "*")}),
            "[policy_id, name]");
}

TEST(TypeTextTest, ListsAndSingleTypes) {
  struct Case {
    std::string_view text;
    std::string_view element;
    bool is_list;
  };
  const Case cases[] = {
      {"str", "str", false},
      {"Target", "Target", false},
      {"list[str]", "str", true},
      {"list[list[int]]", "list[int]", true},
      {"list[Item]", "Item", true},
      {"list[]", "", true},
      {"list[str", "list[str", false},    // no closing bracket: one plain value
      {"list[a]\nb]", "a", true},         // the last "]" of the first line
      {"List[str]", "List[str]", false},  // case counts
  };
  for (const Case& c : cases) {
    const catalogue::FieldType type = catalogue::field_type_of(c.text);
    EXPECT_EQ(type.element_type, c.element) << c.text;
    EXPECT_EQ(type.is_list, c.is_list) << c.text;
  }
}

}  // namespace
