// Every credential option and field of the real catalogue, read from the generated tables,
// goes through the masking of the log lines: argument lists in every spelling the parser
// accepts, answers as values, texts and bytes, and the texts of refused values. No secret
// may come out.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "generated/hand_written_runtime/model.h"
#include "generated/hand_written_runtime/value_conversion.h"
#include "src/catalogue/catalogue_constants.h"
#include "src/catalogue/catalogue_maps.h"
#include "src/catalogue/credential_option_names.h"
#include "src/catalogue/model_parameter.h"
#include "src/common/failures.h"
#include "src/json/json.h"
#include "src/log/argument_masking.h"
#include "src/log/credential_names.h"
#include "src/request/outcome_record.h"
#include "src/run/api_cli_client.h"
#include "src/run/outcome_rendering.h"

namespace {

// The one secret that every credential value and field carries; each check below looks for it in
// the masked output.
constexpr std::string_view SECRET = "Vx5ecretValue";

// One credential option together with the name of the command that owns it.
struct CredentialOption {
  std::string command;
  std::string option;
};

// Removes every occurrence of FUNCTION_NAME_POSTFIX, searching again from the start after each
// erase. With a postfix P, "aPbP" becomes "ab".
std::string command_name(std::string_view operation_name) {
  std::string name(operation_name);
  for (std::size_t at = name.find(catalogue::FUNCTION_NAME_POSTFIX); at != std::string::npos;
       at = name.find(catalogue::FUNCTION_NAME_POSTFIX)) {
    name.erase(at, catalogue::FUNCTION_NAME_POSTFIX.size());
  }
  return name;
}

// Every option of every command that the rule names a credential: the token option, query
// parameters and body options as the body expansion names them.
std::vector<CredentialOption> credential_options_of_catalogue() {
  std::vector<CredentialOption> found;
  for (const auto& [service_name, service] : catalogue::DICT_API_SERVICES) {
    for (const auto& [name, operation] : run::ApiCliClient::api_mehtods_of_service(*service)) {
      // access_token is put in for every operation. The set merges names that appear both as query
      // parameters and as body options.
      std::set<std::string> options{"access_token"};
      for (const vellox::api::ParamDesc& param : operation->params) options.emplace(param.name);
      if (operation->body_model != nullptr) {
        // Expands the body model into the option names that the command line would offer.
        catalogue::ModelParameter root(std::string(operation->body_param_name), *operation->body_model);
        for (const catalogue::Argument& argument : root.to_arguments()) options.insert(argument.name());
      }
      for (const std::string& option : options) {
        // Only names that the masking rule calls credentials are kept, paired with the command
        // name without its postfix.
        if (masking::is_credential_name(option)) found.push_back({command_name(name), option});
      }
    }
  }
  return found;
}

class CatalogueMasking : public ::testing::Test {
 protected:
  // One client, and so one set of parsers, is shared by every test in the suite and deleted after
  // the last one.
  static void SetUpTestSuite() { client_ = new run::ApiCliClient(); }
  static void TearDownTestSuite() {
    delete client_;
    client_ = nullptr;
  }

  // True when the command's parser reads `words` without complaint about them: at most a
  // required option is missing.
  static bool accepted(const std::vector<std::string>& words) {
    // parse, unlike parse_or_exit, reports an exit in the outcome instead of ending the process.
    const cli::ParseOutcome outcome = client_->parsers_manager().main_parser().parse(words);
    if (!outcome.exited) return true;
    // Only the credential option is given on these lines, so a missing required option still
    // counts as acceptance.
    return outcome.err.find("the following arguments are required") != std::string::npos;
  }

  static run::ApiCliClient* client_;
};

run::ApiCliClient* CatalogueMasking::client_ = nullptr;

TEST_F(CatalogueMasking, EveryCredentialOptionInEveryAcceptedSpellingIsMasked) {
  const std::vector<std::string> known = catalogue::credential_option_names();
  const std::vector<CredentialOption> options = credential_options_of_catalogue();
  // Guards against a catalogue walk that finds almost nothing and would let the test pass without
  // checking anything.
  ASSERT_GT(options.size(), 20u);
  const std::string secret(SECRET);
  // Values the parser takes although they begin with "-", and one that is not UTF-8.
  struct Value {
    std::string given;
    std::string secret_part;  // what must not show in the line
  };
  // The values cover a plain secret, a dash-led number, a dash-led phrase with spaces, a
  // double-dash prefix, an embedded equals sign and a byte that is not valid UTF-8. secret_part is
  // the piece that must be hidden in each.
  const std::vector<Value> values{
      {secret, secret},        {"-987654", "987654"},   {"-my " + secret + " phrase", secret},
      {"--" + secret, secret}, {"a=" + secret, secret}, {"Geheim\xe4" + secret, secret}};
  std::size_t spellings = 0;
  for (const CredentialOption& credential : options) {
    const std::string full = "--" + credential.option;
    // The full spelling has to be accepted. If it is not, a failure is recorded and the option is
    // skipped.
    if (!accepted({credential.command, full, secret})) {
      ADD_FAILURE() << credential.command << " does not take " << full;
      continue;
    }
    EXPECT_TRUE(accepted({credential.command, full, "-987654"})) << credential.command << " " << full;
    EXPECT_TRUE(accepted({credential.command, full, "-my " + secret + " phrase"})) << credential.command;
    // Tries every prefix from three characters up to the whole name. For "--access_token" (14
    // characters) that is sizes 3 to 14, which gives 12 spellings.
    for (std::size_t size = 3; size <= full.size(); ++size) {
      const std::string spelling = full.substr(0, size);
      // Prefixes that the parser refuses are skipped and not counted.
      if (!accepted({credential.command, spelling, secret})) continue;  // ambiguous or another option's name
      ++spellings;
      for (const Value& value : values) {
        // Each spelling gets three forms: the value as the next word, joined with "=", and placed
        // after a "--" separator.
        for (const std::vector<std::string>& words :
             {std::vector<std::string>{spelling, value.given}, std::vector<std::string>{spelling + "=" + value.given},
              std::vector<std::string>{spelling, "--", value.given}}) {
          // The credential sits between a leading program name, flag, command and host, and a
          // trailing mix of flags and option values. Masking has to cover exactly the value and
          // stop before the words that follow it.
          std::vector<std::string> arguments{"vellox_api_client", "-c", credential.command, "--host", "h"};
          arguments.insert(arguments.end(), words.begin(), words.end());
          for (const char* tail : {"-c", "--page", "2", "-a", "x"}) arguments.emplace_back(tail);
          const std::string line = masking::masked_argument_list(arguments, known);
          EXPECT_EQ(line.find(value.secret_part), std::string::npos) << line;
          // The command name must still appear quoted, so masking that blanks the whole line fails
          // the test.
          EXPECT_NE(line.find("'" + credential.command + "'"), std::string::npos) << line;
        }
      }
    }
  }
  // More spellings than options proves that at least one abbreviation was accepted and checked.
  EXPECT_GT(spellings, options.size());
}

TEST_F(CatalogueMasking, SecretAddressesAreAmongTheCredentialOptions) {
  const std::vector<std::string> known = catalogue::credential_option_names();
  // Nested body options joined by "__" must be in the credential list too, not only top-level
  // names.
  for (const char* name : {"slack__webhook_url", "webhook__url", "webhook__signing_secret", "proxy__password"}) {
    EXPECT_NE(std::find(known.begin(), known.end(), name), known.end()) << name;
  }
  for (const std::string& name : known) {
    // Checks the other direction: a name containing "enabled" must never be treated as a
    // credential.
    EXPECT_EQ(name.find("enabled"), std::string::npos) << name;
  }
}

// The document a model stands for, every field filled: a credential field (by the rule,
// judged under its holder) with a secret, other texts with a URL holding a password too.
json::Value filled_document(const vellox::api::ModelDesc& model, std::string_view holder, int depth) {
  json::Value::Object fields;
  for (const vellox::api::FieldDesc& field : model.fields) {
    json::Value value;
    // The credential rule judges a field by its name under its holder, which is the enclosing
    // field's name, or empty at the top.
    if (masking::is_credential_field(holder, field.name)) {
      value = json::Value(std::string(SECRET));
    } else if (field.value_type == vellox::api::ValueType::model && field.model != nullptr && depth < 8) {
      value = filled_document(*field.model, field.name, depth + 1);
    } else {
      value = json::Value("https://user:" + std::string(SECRET) + "@host.example/path");
    }
    // Wraps the value in one-element arrays once per list level, so a field with list_depth 2 gets
    // [[value]].
    for (int level = 0; level < field.list_depth; ++level) value = json::Value(json::Value::Array{value});
    fields.emplace_back(std::string(field.name), std::move(value));
  }
  return json::Value(std::move(fields));
}

TEST_F(CatalogueMasking, EveryModelAsAnAnswerValueTextOrBytesIsMasked) {
  std::size_t models = 0;
  for (const auto& [name, model] : catalogue::DICT_API_MODELS) {
    ++models;
    json::Value document = filled_document(*model, {}, 0);
    // A field that is no credential shows that the rest stays readable.
    document.as_object().emplace_back("note",
                                      json::Value("see https://user:" + std::string(SECRET) + "@host.example/path"));
    const std::string text = json::dump_pretty(document);
    // Makes sure the rendered text really holds the secret before checking that rendering hides
    // it.
    ASSERT_NE(text.find(SECRET), std::string::npos);
    // The same answer is checked in three forms: a parsed document, its text held as a JSON
    // string, and raw bytes.
    for (const outcome::OutcomeRecord& record :
         {outcome::OutcomeRecord{200, "application/json", document},
          outcome::OutcomeRecord{200, "application/json; charset=utf-8", json::Value(text)},
          outcome::OutcomeRecord{200, "application/json; charset=utf-8", outcome::RawBytes{text}}}) {
      const std::string line = outcome::render_plain_masked(record);
      EXPECT_EQ(line.find(SECRET), std::string::npos) << name << ": " << line;
      EXPECT_NE(line.find("host.example/path"), std::string::npos) << name << ": " << line;
    }
  }
  // Guards against an empty or truncated model table.
  EXPECT_GT(models, 50u);
}

TEST_F(CatalogueMasking, ARefusedCredentialValueIsNeverQuoted) {
  std::size_t refused = 0;
  for (const auto& [name, model] : catalogue::DICT_API_MODELS) {
    for (const vellox::api::FieldDesc& field : model->fields) {
      // Only fields that field_place marks as credentials are checked, and model-valued fields are
      // skipped because the test value is a string.
      if (!vellox::api::field_place(*model, field).credential) continue;
      if (field.value_type == vellox::api::ValueType::model) continue;
      // Byte 0xff never occurs in valid UTF-8, so building the model has to throw.
      const std::string bad = "bad\xff" + std::string(SECRET);
      vellox::api::ModelValue value = bad;
      // A list field is given a one-element list that holds the bad string.
      if (field.list_depth > 0) value = std::vector<std::string>{bad};
      try {
        vellox::api::Model built(*model, {{std::string(field.name), value}});
        ADD_FAILURE() << name << "." << field.name << " took a value that is not UTF-8";
      } catch (const vellox::InvalidValueError& error) {
        ++refused;
        const std::string message = error.what();
        EXPECT_EQ(message.find(SECRET), std::string::npos) << message;
        // The error must name the field in single quotes without quoting its value.
        EXPECT_NE(message.find("'" + std::string(field.name) + "'"), std::string::npos) << message;
      }
    }
  }
  // Guards against a walk that refuses too few values to mean anything.
  EXPECT_GT(refused, 20u);
}

}  // namespace
