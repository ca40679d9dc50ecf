/*
 * Tests the catalogue maps and the way parameter records are split into query options, one body
 * model and its body options, with the debug lines logged along the way. It also checks the
 * client's walk over every generated service and method, with its log counters and main help
 * listing, and the collection of credential option names from hand-made and real descriptors.
 * Fixture models and a log capture come from the fixture headers. The capture is created before
 * the code under test runs so that it sees that code's log lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "generated/hand_written_runtime/catalogue.h"
#include "src/catalogue/catalogue_maps.h"
#include "src/catalogue/credential_option_names.h"
#include "src/catalogue/tests/fixture_models.h"
#include "src/catalogue/tests/log_capture.h"
#include "src/log/credential_names.h"
#include "src/run/api_cli_client.h"

namespace {

using catalogue::ParamRecord;
using run::ApiCliClient;
using Strings = std::vector<std::string>;

// Returns the option names in the order the vector holds them.
Strings names_of(const std::vector<catalogue::Argument>& arguments) {
  Strings names;
  for (const auto& argument : arguments) names.push_back(argument.name());
  return names;
}

// Descriptors with only the fields a test reads; the others value-initialised.
vellox::api::OperationDesc operation_named(std::string_view name) {
  // The {} value-initialises every member that the test does not set.
  vellox::api::OperationDesc operation{};
  operation.name = name;
  return operation;
}

vellox::api::ServiceDesc service_of(std::string_view name, std::span<const vellox::api::OperationDesc> operations) {
  vellox::api::ServiceDesc service{};
  service.class_name = name;
  service.operations = operations;
  return service;
}

// Cuts as many trailing characters as FUNCTION_NAME_POSTFIX has, without checking that they match.
// The name must be at least that long.
std::string command_name(std::string_view operation) {
  return std::string(operation.substr(0, operation.size() - catalogue::FUNCTION_NAME_POSTFIX.size()));
}

// Ordering is by byte value: uppercase (65–90) before "_" (95) before lowercase (97–122). That is
// why "B_x" precedes "Ba". Lookups are exact: a different case or a trailing space finds nothing.
TEST(CatalogueMapsTest, OrderIsByCharacterCode) {
  const vellox::api::ModelDesc unsorted[] = {
      {"b", "", {}, true, {}},  {"B_x", "", {}, true, {}}, {"Ba", "", {}, true, {}}, {"_a", "", {}, true, {}},
      {"ab", "", {}, true, {}}, {"a", "", {}, true, {}},   {"A", "", {}, true, {}},
  };
  const catalogue::ModelMap map = catalogue::get_dict_of_classes_from_package(unsorted);
  Strings order;
  for (const auto& [name, model] : map) {
    order.emplace_back(name);
    EXPECT_EQ(model->class_name, name);
  }
  EXPECT_EQ(order, (Strings{"A", "B_x", "Ba", "_a", "a", "ab", "b"}));
  EXPECT_EQ(map.find("ab")->class_name, "ab");
  EXPECT_EQ(map.find("AB"), nullptr);
  EXPECT_EQ(map.find("a "), nullptr);
}

// Equal sizes mean no generated name was dropped as a duplicate. find returns the address of the
// generated descriptor itself.
TEST(CatalogueMapsTest, HoldTheWholeGeneratedCatalogue) {
  EXPECT_EQ(catalogue::DICT_API_MODELS.size(), vellox::api::models().size());
  EXPECT_EQ(catalogue::DICT_API_SERVICES.size(), vellox::api::api().size());
  for (const vellox::api::ServiceDesc& service : vellox::api::api()) {
    EXPECT_EQ(catalogue::DICT_API_SERVICES.find(service.class_name), &service);
  }
  EXPECT_NE(catalogue::DICT_API_SERVICES.find("TokenApi"), nullptr);
}

// ParamRecord fields are type, name, description, required. The first parameter whose type is a
// model becomes the body, and a later model-typed one is treated as a plain query argument.
TEST(PrepareArgumentsTest, SkipRulesBodyAndOrder) {
  fixture::LogCapture log;
  const std::vector<ParamRecord> params{
      {"async", "bool", "", false},                                       // the async marker: skipped whatever its name
      {"str", "c", "C text", true},    {"int", "page", "Page", false},    // paging: skipped
      {"Job", "body", "", true},                                          // first model type: the body
      {"str", "a", "A text", false},   {"Target", "target", "T", false},  // a later model type: a query argument
      {"int", "page_size", "", false}, {"str", "b", "", false},
  };
  const catalogue::ArgumentsRecord record = ApiCliClient::prepare_arguments_for_parser(params, fixture::models());

  // Query options come out sorted by name, while the debug lines below keep collection order.
  EXPECT_EQ(names_of(record.query_arguments), (Strings{"a", "b", "c", "target"}));
  EXPECT_TRUE(record.query_arguments[2].required());
  EXPECT_EQ(record.query_arguments[2].description(), "C text");
  for (const auto& argument : record.query_arguments) EXPECT_FALSE(argument.nargs().has_value());
  ASSERT_NE(record.model_parameter, nullptr);
  EXPECT_EQ(record.model_parameter->parameter_name(), "body");
  EXPECT_EQ(&record.model_parameter->model_class(), &fixture::JOB);
  // Body options include nested ones, prefixed with the holding field's name and "__".
  EXPECT_EQ(names_of(record.body_arguments), (Strings{"name", "tags", "target__region", "window__start"}));

  // Lists in the log are in the order of collection, not sorted.
  EXPECT_EQ(log.messages("DEBUG"), (Strings{
                                       "Prepare CLI argument for 'c'",
                                       "Prepare CLI argument for 'body'",
                                       "Prepare CLI argument for 'a'",
                                       "Prepare CLI argument for 'target'",
                                       "Prepare CLI argument for 'b'",
                                       "Query arguments: [c, a, target, b]",
                                       "Body arguments for 'body': [name, tags, target__region, window__start]",
                                   }));
}

// The record holds body options sorted by name, while the debug line shows them in field-walk
// order.
TEST(PrepareArgumentsTest, BodyArgumentsAreSortedByName) {
  fixture::LogCapture log;
  const catalogue::ArgumentsRecord record =
      ApiCliClient::prepare_arguments_for_parser({{"Extras", "body", "", false}}, fixture::models());
  EXPECT_EQ(names_of(record.body_arguments), (Strings{"grid", "meta__label", "meta__meta__id", "note", "when"}));
  EXPECT_EQ(log.messages("DEBUG").back(), "Body arguments for 'body': [grid, when, note, meta__meta__id, meta__label]");
}

// With only skipped parameters, both lists stay empty, no model parameter is made, and each empty
// list logs its own message.
TEST(PrepareArgumentsTest, NothingToPrepare) {
  fixture::LogCapture log;
  const catalogue::ArgumentsRecord record = ApiCliClient::prepare_arguments_for_parser(
      {{"async", "bool", "", false}, {"int", "page", "", false}}, fixture::models());
  EXPECT_TRUE(record.query_arguments.empty());
  EXPECT_TRUE(record.body_arguments.empty());
  EXPECT_EQ(record.model_parameter, nullptr);
  EXPECT_EQ(log.messages("DEBUG"), (Strings{"No query arguments were created", "No body arguments were created"}));
}

// A body model that yields no options still gives a model parameter, and the log shows an empty
// bracket list.
TEST(PrepareArgumentsTest, BodyWithoutOptionsStillSetsTheModelParameter) {
  fixture::LogCapture log;
  const catalogue::ArgumentsRecord record =
      ApiCliClient::prepare_arguments_for_parser({{"Bundle", "body", "", false}}, fixture::models());
  EXPECT_TRUE(record.body_arguments.empty());
  ASSERT_NE(record.model_parameter, nullptr);
  const Strings debug = log.messages("DEBUG");
  EXPECT_EQ(debug.back(), "Body arguments for 'body': []");
}

// Constructing the client walks the catalogue and logs every service and method. The expected
// lines are rebuilt here from the same maps, in the same order.
TEST(CatalogueWalkTest, CountersDebugLinesAndHelpFollowTheWalk) {
  fixture::LogCapture log;
  const ApiCliClient client;

  Strings expected_lines;
  Strings expected_commands;
  int service_number = 1;
  int method_number = 1;
  for (const auto& [service_name, service] : catalogue::DICT_API_SERVICES) {
    expected_lines.push_back("Inspecting API service: " + std::string(service_name) + " (#" +
                             std::to_string(service_number++) + ")");
    for (const auto& [method_name, method] : ApiCliClient::api_mehtods_of_service(*service)) {
      expected_lines.push_back("Inspecting API method: " + std::string(method_name) + " (#" +
                               std::to_string(method_number++) + ")");
      expected_commands.push_back(command_name(method_name));
    }
  }
  // Guards against a near-empty catalogue, which would make the comparisons below trivial.
  ASSERT_GT(expected_commands.size(), 100u);

  Strings inspecting;
  for (const std::string& message : log.messages("DEBUG")) {
    if (message.starts_with("Inspecting API ")) inspecting.push_back(message);
  }
  EXPECT_EQ(inspecting, expected_lines);
  // The method counter runs on across services.
  EXPECT_EQ(inspecting[0], "Inspecting API service: AccountsApi (#1)");
  // Finds the second service line. The method lines on either side of it must carry consecutive
  // numbers, which shows the method counter is not reset.
  const auto second_service = std::find_if(inspecting.begin() + 1, inspecting.end(), [](const std::string& line) {
    return line.find("service:") != std::string::npos;
  });
  ASSERT_NE(second_service, inspecting.end());
  const std::string& after = *(second_service + 1);
  const std::string& before = *(second_service - 1);
  const auto number = [](const std::string& line) { return std::stoi(line.substr(line.rfind("(#") + 2)); };
  EXPECT_EQ(number(after), number(before) + 1);

  // The main help lists every command once, in walk order.
  const std::string help = client.parsers_manager().main_parser().format_help(200);
  std::istringstream lines(help.substr(help.find("<COMMAND>")));
  Strings listed;
  for (std::string line; std::getline(lines, line);) {
    // Command entries are indented exactly four spaces; deeper-indented continuation lines are
    // skipped. The entry's first word is the command name.
    if (line.size() > 4 && line.compare(0, 4, "    ") == 0 && line[4] != ' ') {
      listed.push_back(line.substr(4, line.find(' ', 4) - 4));
    }
  }
  EXPECT_EQ(listed, expected_commands);
}

// Only names ending in the suffix count, so "helper" and "a_with_http_info_extra" are left out.
// The rest come back in byte order, with "A" before "a" before "z".
TEST(CatalogueWalkTest, OperationsOfAServiceAreTheSuffixedOnesInOrder) {
  const vellox::api::OperationDesc operations[] = {
      operation_named("z_list_with_http_info"), operation_named("helper"),
      operation_named("A_with_http_info"),      operation_named("a_with_http_info_extra"),
      operation_named("a_with_http_info"),
  };
  const vellox::api::ServiceDesc service = service_of("XApi", operations);
  Strings names;
  for (const auto& [name, operation] : ApiCliClient::api_mehtods_of_service(service)) {
    names.emplace_back(name);
    EXPECT_EQ(operation->name, name);
  }
  EXPECT_EQ(names, (Strings{"A_with_http_info", "a_with_http_info", "z_list_with_http_info"}));
}

// Credential names are drawn from parameter names, top-level body options and nested body options
// such as "smtp__password". The list-of-models field "keys" yields no option, and "access_token"
// is always included. The expected result is byte-sorted, so "Password" precedes lowercase names.
TEST(CredentialOptionsTest, NamesComeFromParametersAndBodyOptions) {
  const vellox::api::FieldDesc smtp_fields[] = {
      {"password", "str", vellox::api::ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
      {"host_name", "str", vellox::api::ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
  };
  const vellox::api::ModelDesc smtp{"Smtp", "smtp", smtp_fields, true, {}};
  const vellox::api::FieldDesc body_fields[] = {
      {"Password", "str", vellox::api::ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
      {"smtp", "Smtp", vellox::api::ValueType::model, 0, &smtp, "", "", {}, "", false, {}},
      {"keys", "list[Smtp]", vellox::api::ValueType::model, 1, &smtp, "", "", {}, "", false, {}},
      {"name", "str", vellox::api::ValueType::string, 0, nullptr, "", "", {}, "", false, {}},
  };
  const vellox::api::ModelDesc body{"Settings", "settings", body_fields, true, {}};
  vellox::api::ParamDesc params[2]{};
  params[0].name = "api_KEY";
  params[1].name = "page";
  vellox::api::OperationDesc operations[] = {operation_named("settings_update_with_http_info")};
  operations[0].params = params;
  operations[0].body_param_name = "body";
  operations[0].body_model = &body;
  const vellox::api::ServiceDesc service = service_of("SettingsApi", operations);
  const catalogue::ServiceMap services({{"SettingsApi", &service}});
  const catalogue::ModelMap models({{"Smtp", &smtp}, {"Settings", &body}});

  EXPECT_EQ(catalogue::credential_option_names(services, models),
            (Strings{"Password", "access_token", "api_KEY", "smtp__password"}));
}

// The overload without arguments reads the real catalogue maps.
TEST(CredentialOptionsTest, KnownOptionsOfTheRealCatalogue) {
  const std::vector<std::string> known = catalogue::credential_option_names();
  EXPECT_TRUE(std::is_sorted(known.begin(), known.end()));
  EXPECT_NE(std::find(known.begin(), known.end(), "access_token"), known.end());
  for (const std::string& name : known) EXPECT_TRUE(masking::is_credential_name(name)) << name;
  // Every body option of the catalogue that is a credential name is among them.
  for (const auto& [service_name, service] : catalogue::DICT_API_SERVICES) {
    for (const auto& operation : service->operations) {
      if (operation.body_model == nullptr) continue;
      // A fresh root per operation, since to_arguments records children and is called once per
      // instance.
      catalogue::ModelParameter root(std::string(operation.body_param_name), *operation.body_model);
      for (const auto& argument : root.to_arguments()) {
        if (masking::is_credential_name(argument.name())) {
          EXPECT_NE(std::find(known.begin(), known.end(), argument.name()), known.end()) << argument.name();
        }
      }
    }
  }
}

}  // namespace
