// The schema's rules beyond a value's type: bounds of numbers, formats of texts, and lists
// given as one comma-separated text. A value outside them is refused with the
// invalid-value failure before anything is sent.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "generated/hand_written_runtime/value_conversion.h"
#include "generated/hand_written_runtime/value_formats.h"
#include "src/common/failures.h"
#include "src/json/json.h"

namespace vellox::api {
namespace {

// Every refusal message names this place, so the expected texts below all begin with the same
// prefix.
const ValuePlace kPlace{"field 'start_hour' of DataPoliciesCreateWindow"};

// The refusal's message, or "accepted: " and the canonical text.
std::string outcome(std::string_view text, ValueType type, const ValueRules& rules) {
  try {
    // canonical_scalar_text returns the value's canonical text or throws InvalidValueError, and
    // outcome turns both outcomes into one comparable string.
    return "accepted: " + canonical_scalar_text(text, type, rules, kPlace);
  } catch (const vellox::InvalidValueError& error) {
    return error.what();
  }
}

TEST(ValueRulesTest, BoundsAreInclusiveAndRefuseOnePastEachEnd) {
  // The third part of ValueRules holds a flag and a value for each end of the range. When a flag
  // is false, as for the upper end of at_least, the value beside it is no bound, and 1000000
  // passes.
  const ValueRules hours{{}, "", {true, 0, true, 23}};
  const ValueRules percent{{}, "", {true, 0, true, 100}};
  const ValueRules at_least{{}, "", {true, 12, false, 0}};
  struct Case {
    std::string text;
    ValueType type;
    const ValueRules* rules;
    std::string expected;
  };
  const std::string refused = "Invalid value for field 'start_hour' of DataPoliciesCreateWindow: ";
  // The numeric cases show three things. "0023" is compared as 23 and comes back canonical. A
  // number too large for any integer type is still reported as above the maximum, not as
  // unreadable. For the number type, "1e2" is within 100 and keeps its own spelling.
  const std::vector<Case> cases{
      {"0", ValueType::integer, &hours, "accepted: 0"},
      {"23", ValueType::integer, &hours, "accepted: 23"},
      {"-1", ValueType::integer, &hours, refused + "'-1' is below the minimum 0"},
      {"24", ValueType::integer, &hours, refused + "'24' is above the maximum 23"},
      {"99", ValueType::integer, &hours, refused + "'99' is above the maximum 23"},
      {"0023", ValueType::integer, &hours, "accepted: 23"},  // compared as a number, not as a text
      {"99999999999999999999999", ValueType::integer, &hours,
       refused + "'99999999999999999999999' is above the maximum 23"},
      {"100", ValueType::number, &percent, "accepted: 100"},
      {"100.0001", ValueType::number, &percent, refused + "'100.0001' is above the maximum 100"},
      {"-0.5", ValueType::number, &percent, refused + "'-0.5' is below the minimum 0"},
      {"1e2", ValueType::number, &percent, "accepted: 1e2"},
      {"12", ValueType::integer, &at_least, "accepted: 12"},
      {"11", ValueType::integer, &at_least, refused + "'11' is below the minimum 12"},
      {"1000000", ValueType::integer, &at_least, "accepted: 1000000"},
      {"x", ValueType::integer, &hours, refused + "'x' is not an integer"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.text, c.type, *c.rules), c.expected) << c.text;
}

TEST(ValueRulesTest, BoundsApplyToEveryElementOfAListOfLists) {
  const ValueRules hours{{}, "", {true, 0, true, 23}};
  // Both results are printed the same way, so the check compares the values and not their
  // formatting.
  EXPECT_EQ(json::dump_pretty(nested_list_word_to_json("[0, 23]", ValueType::integer, 1, hours, kPlace)),
            json::dump_pretty(json::parse("[0, 23]")));
  // A single element outside 0 to 23 refuses the whole list: 24 here, -1 on the next line.
  EXPECT_THROW(nested_list_word_to_json("[1, 24]", ValueType::integer, 1, hours, kPlace), vellox::InvalidValueError);
  EXPECT_THROW(nested_list_word_to_json("[-1]", ValueType::integer, 1, hours, kPlace), vellox::InvalidValueError);
}

TEST(ValueRulesTest, FormatsOfTexts) {
  struct Case {
    std::string text;
    std::string format;
    bool accepted;
  };
  // The date-time cases accept a lower-case t and z, fractions of a second and a second of 60.
  // They refuse a missing offset or missing seconds, an offset without a colon, a fraction point
  // with no digits, hour 24, and 29 February in 2027 while accepting it in 2028.
  const std::vector<Case> cases{
      {"2027-01-31T23:00:00Z", "date-time", true},
      {"2027-01-31t23:00:00.125z", "date-time", true},
      {"2028-02-29T00:00:00+01:30", "date-time", true},
      {"2027-06-30T23:59:60-05:00", "date-time", true},  // a leap second
      {"2027-01-31", "date-time", false},
      {"2027-01-31T23:00Z", "date-time", false},     // seconds missing
      {"2027-01-31T23:00:00", "date-time", false},   // offset missing
      {"2027-02-29T00:00:00Z", "date-time", false},  // not a leap year
      {"2027-01-31T24:00:00Z", "date-time", false},
      {"2027-01-31 23:00:00Z", "date-time", false},
      {"2027-01-31T23:00:00.Z", "date-time", false},
      {"2027-01-31T23:00:00+0100", "date-time", false},
      {"yesterday", "date-time", false},
      {"", "date-time", false},
      {"2027-12-31", "date", true},
      {"2027-13-01", "date", false},
      {"2027-04-31", "date", false},
      {"27-01-31", "date", false},
      {"ops@example.com", "email", true},
      {"first.last+tag@mail.example.co.uk", "email", true},
      {"ops", "email", false},
      {"ops@localhost", "email", false},
      {"@example.com", "email", false},
      {"a..b@example.com", "email", false},
      {".a@example.com", "email", false},
      {"ops@-example.com", "email", false},
      {"ops@example..com", "email", false},
      {"two@at@example.com", "email", false},
      {"ops @example.com", "email", false},
      {"anything at all", "uri", true},  // formats not checked here pass as they are
  };
  for (const Case& c : cases) {
    // Each text is checked as a string carrying only the format rule, with no list of allowed
    // values and no bounds.
    const std::string result = outcome(c.text, ValueType::string, ValueRules{{}, c.format, {}});
    // A case counts as accepted exactly when the outcome begins with "accepted: ".
    EXPECT_EQ(result.rfind("accepted: ", 0) == 0, c.accepted) << c.format << " '" << c.text << "': " << result;
  }
  EXPECT_EQ(outcome("ops", ValueType::string, ValueRules{{}, "email", {}}),
            "Invalid value for field 'start_hour' of DataPoliciesCreateWindow: 'ops' is not an e-mail address");
}

TEST(ValueRulesTest, ACredentialIsNeverQuotedInARefusal) {
  // The second value marks this place as holding a credential, and the refusal then must not
  // repeat the value it refused.
  const ValuePlace secret{"field 'password' of DataUsersCreate", true};
  try {
    canonical_scalar_text("hunter2", ValueType::string, ValueRules{{}, "email", {}}, secret);
    ADD_FAILURE() << "accepted";
  } catch (const vellox::InvalidValueError& error) {
    EXPECT_EQ(std::string(error.what()).find("hunter2"), std::string::npos) << error.what();
  }
}

TEST(ValueRulesTest, CommaSeparatedListsCheckEveryItem) {
  const std::string_view severities[] = {"info", "warning", "error", "critical"};
  // The allowed values go in the first part of ValueRules, and every item of the comma-separated
  // text must be one of them.
  const ValueRules rules{severities, "", {}};
  auto joined = [&](std::string_view text) {
    try {
      return canonical_comma_separated_text(text, ValueType::string, rules, kPlace);
    } catch (const vellox::InvalidValueError& error) {
      return std::string("refused: ") + error.what();
    }
  };
  EXPECT_EQ(joined("error"), "error");
  EXPECT_EQ(joined("error,critical"), "error,critical");
  EXPECT_NE(joined("error,fatal").find("refused: "), std::string::npos);
  EXPECT_NE(joined("error,fatal").find("'fatal' is not one of"), std::string::npos);
  // A trailing comma leaves an empty last item, which is no severity, and an empty text is refused
  // the same way.
  EXPECT_NE(joined("error,").find("refused: "), std::string::npos);  // an empty item is no severity
  EXPECT_NE(joined("").find("refused: "), std::string::npos);

  const ValueRules hours{{}, "", {true, 0, true, 23}};
  // Each item is made canonical and checked on its own: "01" becomes "1", and in "1,24" the 24
  // lies past the maximum 23.
  EXPECT_EQ(canonical_comma_separated_text("01,23", ValueType::integer, hours, kPlace), "1,23");
  EXPECT_THROW(canonical_comma_separated_text("1,24", ValueType::integer, hours, kPlace), vellox::InvalidValueError);
}

}  // namespace
}  // namespace vellox::api
