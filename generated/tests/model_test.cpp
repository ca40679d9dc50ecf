#include "generated/hand_written_runtime/model.h"

#include <gtest/gtest.h>

#include "generated/hand_written_runtime/body_writer.h"
#include "generated/tests/fixture_catalogue.h"
#include "src/common/failures.h"

namespace vellox::api {
namespace {

using testing::model;

// A valid DataPoliciesCreate plus one more field.
Model policy_with(const std::string& field, ModelValue value) {
  ModelValues values{{"name", std::string("nightly")}, {"mode", std::string("fast")}};
  values.emplace_back(field, std::move(value));
  return Model(model("DataPoliciesCreate"), std::move(values));
}

struct ConversionCase {
  std::string field;
  ModelValue given;
  std::string json;
};

TEST(ModelTest, TextsConvertToTheFieldTypes) {
  const std::vector<ConversionCase> cases = {
      {"priority", std::string("42"), "42"},
      {"priority", std::string(" -007 "), "-7"},
      {"priority", std::string("123456789012345678901234567890"), "123456789012345678901234567890"},
      {"ratio", std::string("2.5"), "2.5"},
      {"ratio", std::string("1e3"), "1000.0"},
      {"enabled", std::string("TRUE"), "true"},
      {"enabled", std::string("0"), "false"},
      {"mode", std::string("safe"), "\"safe\""},
      {"tags", std::vector<std::string>{"a", "b c"}, "[\"a\",\"b c\"]"},
      {"tags", std::vector<std::string>{}, "[]"},
      {"matrix", std::vector<std::string>{"[1, 2]", "[]", "[3]"}, "[[1,2],[],[3]]"},
      {"secret_access_key", std::string("caf\xc3\xa9"), "\"caf\\u00e9\""},
  };
  for (const ConversionCase& c : cases) {
    SCOPED_TRACE(c.field);
    const Model built = policy_with(c.field, c.given);
    const json::Value* value = built.get(c.field);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(compact_json(*value), c.json);
  }
}

struct RefusalCase {
  std::string field;
  ModelValue given;
  std::string expected_in_message;
};

TEST(ModelTest, RefusesValuesThatDoNotConvert) {
  const std::vector<RefusalCase> cases = {
      {"priority", std::string("4.2"), "'4.2' is not an integer"},
      {"priority", std::string(""), "is not an integer"},
      {"ratio", std::string("abc"), "'abc' is not a number"},
      {"ratio", std::string("nan"), "is not a number"},
      {"ratio", std::string("1e999"), "out of range"},
      {"enabled", std::string("maybe"), "'maybe' is not a boolean"},
      {"mode", std::string("slow"), "'slow' is not one of: fast, safe"},
      {"matrix", std::vector<std::string>{"[1, \"x\"]"}, "not an integer"},
      {"matrix", std::vector<std::string>{"1"}, "not a JSON array"},
      {"matrix", std::vector<std::string>{"[1"}, "not a JSON array"},
      {"tags", std::string("single"), "a list (list[str]) is expected"},
      {"priority", std::vector<std::string>{"1"}, "a list is given"},
      {"schedule", std::string("daily"), "DataPoliciesCreateSchedule is expected"},
      {"targets", std::vector<std::string>{"{}"}, "holds models"},
      {"colour", std::string("red"), "'colour' is not a field"},
      {"secret_access_key", std::string("\xff"), "is not valid UTF-8"},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.field + " / " + c.expected_in_message);
    try {
      policy_with(c.field, c.given);
      ADD_FAILURE() << "no failure raised";
    } catch (const vellox::InvalidValueError& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find(c.expected_in_message), std::string::npos) << message;
      EXPECT_NE(message.find(c.field), std::string::npos) << message;
    }
  }
}

TEST(ModelTest, RefusesAMissingRequiredFieldNamingIt) {
  try {
    Model(model("DataPoliciesCreate"), {{"mode", std::string("fast")}});
    FAIL() << "no failure raised";
  } catch (const vellox::InvalidValueError& error) {
    EXPECT_NE(std::string(error.what()).find("'name' of DataPoliciesCreate"), std::string::npos) << error.what();
  }
}

TEST(ModelTest, RefusesANestedModelOfTheWrongClass) {
  const Model window(model("DataPoliciesCreateWindow"), {{"start", std::string("01:00")}});
  EXPECT_THROW(policy_with("schedule", window), vellox::InvalidValueError);
}

TEST(ModelTest, NestedModelsSerialiseInSchemaOrder) {
  const Model window(model("DataPoliciesCreateWindow"),
                     {{"days", std::vector<std::string>{"1", "7"}}, {"start", std::string("01:00")}});
  const Model schedule(model("DataPoliciesCreateSchedule"), {{"window", window}, {"frequency", std::string("daily")}});
  const Model policy(model("DataPoliciesCreate"), {{"schedule", schedule},
                                                   {"mode", std::string("safe")},
                                                   {"name", std::string("n")},
                                                   {"priority", std::string("1")},
                                                   {"priority", std::string("2")}});
  EXPECT_EQ(compact_json(policy.to_json()),
            "{\"name\":\"n\",\"priority\":2,\"mode\":\"safe\","
            "\"schedule\":{\"frequency\":\"daily\",\"window\":{\"start\":\"01:00\",\"days\":[1,7]}}}");
  EXPECT_TRUE(policy.has("schedule"));
  EXPECT_FALSE(policy.has("tags"));
}

TEST(ModelTest, AModelWithoutRequiredFieldsBuildsEmpty) {
  const Model empty(model("DataPoliciesRunCreate"), {});
  EXPECT_EQ(compact_json(empty.to_json()), "{}");
  // Its schema names no required field: the list is generated, empty.
  EXPECT_TRUE(model("DataPoliciesRunCreate").declares_required);
  EXPECT_TRUE(model("DataPoliciesRunCreate").required.empty());
}

}  // namespace
}  // namespace vellox::api
