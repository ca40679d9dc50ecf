#include "src/log/credential_names.h"

#include <gtest/gtest.h>

namespace {

TEST(CredentialName, TheFourWordsInAnyCaseAndTheNamedExtras) {
  for (const char* name : {"access_token", "PASSWORD", "Secret_Access_Key", "api_key", "refresh_token", "keyring",
                           "signing_secret", "Authorization", "proxy-authorization", "Cookie", "set-cookie",
                           "webhook_url", "slack__webhook_url", "webhook__url", "WEBHOOK__URL", "proxy__password"}) {
    EXPECT_TRUE(masking::is_credential_name(name)) << name;
  }
  for (const char* name :
       {"host", "username", "policy_id", "passphrase_hint", "ke_y", "webhook_enabled", "webhook", "url", "proxy__url",
        "endpoint_url", "cookies_enabled", "slack__enabled", "authorization_mode", "a", "c", "d", ""}) {
    EXPECT_FALSE(masking::is_credential_name(name)) << name;
  }
}

TEST(CredentialName, AFieldIsJudgedUnderItsHolder) {
  EXPECT_TRUE(masking::is_credential_field("webhook", "url"));
  EXPECT_TRUE(masking::is_credential_field("Webhook", "URL"));
  EXPECT_TRUE(masking::is_credential_field("proxy", "password"));
  EXPECT_TRUE(masking::is_credential_field("", "webhook_url"));
  EXPECT_FALSE(masking::is_credential_field("proxy", "url"));
  EXPECT_FALSE(masking::is_credential_field("", "url"));
  EXPECT_FALSE(masking::is_credential_field("webhook", "enabled"));
}

}  // namespace
