#include "src/log/argument_masking.h"

#include <gtest/gtest.h>

namespace {

const std::vector<std::string> kKnown{"access_token", "client_secret", "password", "target__secret_access_key",
                                      "webhook__url"};

struct ListCase {
  std::vector<std::string> arguments;
  std::string logged;
};

class MaskedArgumentList : public ::testing::TestWithParam<ListCase> {};

TEST_P(MaskedArgumentList, MasksWhatTheParserTakesAsACredentialsValue) {
  EXPECT_EQ(masking::masked_argument_list(GetParam().arguments, kKnown), GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MaskedArgumentList,
    ::testing::Values(
        ListCase{{"vellox_api_client", "-h"}, "['vellox_api_client', '-h']"},
        ListCase{{"p", "cmd", "--host", "h", "--access_token", "T0K"},
                 "['p', 'cmd', '--host', 'h', '--access_token', '********']"},
        // joined with an equals sign, also when the value holds a space or another "="
        ListCase{{"p", "--password=word", "--host=h", "--password=my pass=x"},
                 "['p', '--password=********', '--host=h', '--password=********']"},
        // letter case and abbreviations the parser accepts
        ListCase{{"p", "--ACCESS_TOKEN", "a", "--acc", "b", "--pass=c", "--target__sec", "d", "--webhook__u", "e"},
                 "['p', '--ACCESS_TOKEN', '********', '--acc', '********', '--pass=********', '--target__sec', "
                 "'********', '--webhook__u', '********']"},
        // a single-dash word never begins a credential option: "-c" is the colour flag
        ListCase{{"p", "-c", "--access_token", "-987654"}, "['p', '-c', '--access_token', '********']"},
        ListCase{{"p", "-c", "policies_list", "--page", "2"}, "['p', '-c', 'policies_list', '--page', '2']"},
        ListCase{{"p", "cmd", "-a", "x", "-c", "y", "-d", "z"}, "['p', 'cmd', '-a', 'x', '-c', 'y', '-d', 'z']"},
        // values the parser takes although they begin with "-"
        ListCase{{"p", "-c", "--access_token", "-my secret phrase", "--host", "h"},
                 "['p', '-c', '--access_token', '********', '--host', 'h']"},
        ListCase{{"p", "--password", "-", "--name", "-1.5"}, "['p', '--password', '********', '--name', '-1.5']"},
        // the word right after the option is masked whatever it looks like
        ListCase{{"p", "--access_token", "-secret-", "--host", "h"},
                 "['p', '--access_token', '********', '--host', 'h']"},
        ListCase{{"p", "--password", "--", "pw", "--host", "h"},
                 "['p', '--password', '--', '********', '--host', 'h']"},
        // several values after a credential option, up to the next option
        ListCase{{"p", "--password", "a", "-5", "b c", "-c", "n"},
                 "['p', '--password', '********', '********', '********', '-c', 'n']"},
        // a URL's password in any word
        ListCase{{"p", "--proxy__url", "http://u:PW@proxy:3128"},
                 "['p', '--proxy__url', 'http://u:********@proxy:3128']"},
        // undecodable bytes in a credential's value
        ListCase{{"p", "--password", std::string("Geheim\xe4PW9")}, "['p', '--password', '********']"},
        // quotes chosen as the plain rendering does
        ListCase{{"p", "it's"}, "['p', \"it's\"]"}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return "case" + std::to_string(info.index); });

// Words that whoever appended them knows to hold a secret are masked whole, and what the
// parser makes of the words after them is decided as before.
TEST(MaskedArgumentList, MasksTheItemsNamedAsSecret) {
  const std::vector<std::string> arguments{"p",          "cmd", "--host", "Q4mZ8pL2wR", "--note", "x\npassword = pw",
                                           "--password", "a",   "b"};
  EXPECT_EQ(masking::masked_argument_list(arguments, kKnown, std::vector<std::size_t>{3, 5, 7}),
            "['p', 'cmd', '--host', '********', '--note', '********', '--password', '********', '********']");
  // A secret option token: the parser would still take the words after it as its values.
  EXPECT_EQ(masking::masked_argument_list(std::vector<std::string>{"p", "--password c2vj", "v", "--host", "h"}, kKnown,
                                          std::vector<std::size_t>{1}),
            "['p', '********', '********', '--host', 'h']");
  // Positions beyond the list are ignored; nothing named, nothing more masked.
  EXPECT_EQ(
      masking::masked_argument_list(std::vector<std::string>{"p", "--host", "h"}, kKnown, std::vector<std::size_t>{9}),
      "['p', '--host', 'h']");
}

}  // namespace
