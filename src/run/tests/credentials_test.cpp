/*
 * Tests the credential helpers. It checks which names count as credentials, how a logged argument
 * list hides the values given to credential options, and how a JSON value has every
 * credential-named member replaced at any depth. The expected strings fix the exact rendered text.
 */
#include "run/credentials.h"

#include <gtest/gtest.h>

namespace {

// These are the option names the masking is told are credentials. The list cases below abbreviate
// them as "--acc", "--pass" and "--target__sec" and still expect masking.
const std::vector<std::string> kKnown{"access_token", "password", "target__secret_access_key"};

TEST(CredentialName, MatchesTheFourWordsInAnyCase) {
  // A name matches when it contains one of the words in any letter case. So "keyring" matches,
  // while "passphrase_hint" and "ke_y" do not.
  for (const char* name : {"access_token", "PASSWORD", "Secret_Access_Key", "api_key", "refresh_token", "keyring"}) {
    EXPECT_TRUE(credentials::is_credential_name(name)) << name;
  }
  for (const char* name : {"host", "username", "policy_id", "passphrase_hint", "ke_y"}) {
    EXPECT_FALSE(credentials::is_credential_name(name)) << name;
  }
}

struct ListCase {
  std::vector<std::string> arguments;
  std::string logged;
};

class MaskedArgumentList : public ::testing::TestWithParam<ListCase> {};

TEST_P(MaskedArgumentList, MasksEveryCredentialValue) {
  // The expected text is the list rendered element by element in quoted form, with each masked
  // value replaced by eight asterisks.
  EXPECT_EQ(credentials::masked_argument_list(GetParam().arguments, kKnown), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskedArgumentList,
    ::testing::Values(
        ListCase{{"vellox_api_client", "-h"}, "['vellox_api_client', '-h']"},
        ListCase{{"p", "cmd", "--host", "h", "--access_token", "T0K"},
                 "['p', 'cmd', '--host', 'h', '--access_token', '********']"},
        // joined with an equals sign
        ListCase{{"p", "--password=word", "--host=h"}, "['p', '--password=********', '--host=h']"},
        // letter case and abbreviations the parser accepts
        ListCase{{"p", "--ACCESS_TOKEN", "a", "--acc", "b", "--pass=c", "--target__sec", "d"},
                 "['p', '--ACCESS_TOKEN', '********', '--acc', '********', '--pass=********', '--target__sec', "
                 "'********']"},
        // a value that looks like an option is still the credential's value
        ListCase{{"p", "--access_token", "-secret-", "--host", "h"},
                 "['p', '--access_token', '********', '--host', 'h']"},
        // several values after a credential option, up to the next option
        ListCase{{"p", "--password", "a", "b", "--name", "n"},
                 "['p', '--password', '********', '********', '--name', 'n']"},
        // quotes chosen as the plain rendering does
        ListCase{{"p", "it's"}, "['p', \"it's\"]"}));

TEST(MaskedValue, MasksAtAnyDepthWhateverTheType) {
  json::Value::Object inner{{"Password", json::Value(std::string("pw"))}, {"name", json::Value(std::string("n"))}};
  json::Value::Object nested{{"api_key", json::Value(json::Value::Object{{"a", json::Value(1.5)}})}};
  json::Value::Object outer{{"users", json::Value(json::Value::Array{json::Value(std::move(inner))})},
                            {"config", json::Value(std::move(nested))},
                            {"refresh_token", json::Value::integer("123")}};
  // The key match ignores case ("Password"), and the whole value is masked whatever its type. The
  // object under "api_key" and the integer under "refresh_token" both become the masked string,
  // while the array under "users" is walked into.
  const json::Value masked = credentials::masked(json::Value(std::move(outer)));
  EXPECT_EQ(json::repr(masked),
            "{'users': [{'Password': '********', 'name': 'n'}], 'config': {'api_key': '********'}, "
            "'refresh_token': '********'}");
}

}  // namespace
