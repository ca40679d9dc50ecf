#include "request/attachment_saver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "request/attachment_response.h"
#include "run/log_file.h"
#include "scratch_directory.h"

namespace {

using namespace std::string_literals;

using request::AttachmentSaver;
using request::test::ScratchDirectory;

struct NameCase {
  const char* header;
  const char* name;  // nullptr: the value cannot be parsed
};

TEST(AttachmentSaver, FindsAndCleansTheFileName) {
  const NameCase cases[] = {
      {"attachment; filename=audit.csv", "audit.csv"},
      {"attachment; filename=\"audit.csv\"", "audit.csv"},
      {"attachment; filename=\"audit.csv\"??", "audit.csv"},
      {"inline, attachment; filename=a.csv", "a.csv"},
      {"attachment; filename=\"report 2024-01-02 10:11:12.csv\"", "report_2024-01-02_10-11-12.csv"},
      {"attachment; filename=reports/2024/a.csv", "a.csv"},
      {"attachment; filename=..\\..\\win.csv", "win.csv"},
      {"attachment; filename=\"../x\"", "x"},
      {"attachment; filename=/etc/x", "x"},
      {"attachment; filename=a/b/../../x", "x"},
      // A further parameter after a quoted name is taken into the name.
      {"attachment; filename=\"a.csv\"; size=10", "a.csv\";_size=10"},
      {"attachment; filename=r\xc3\xa9sum\xc3\xa9.csv", "r\xc3\xa9sum\xc3\xa9.csv"},
      {"attachment; filename=\xff\xfe.csv", "\xff\xfe.csv"},
      {"attachment; filename=\"\"", nullptr},
      {"Attachment; filename=a.csv", nullptr},
      {"attachment;filename=a.csv", nullptr},
      {"inline; filename=a.csv", nullptr},
      {"attachment; filename*=UTF-8''a.csv", nullptr},
      {"", nullptr},
  };
  for (const NameCase& c : cases) {
    const std::optional<std::string> name = AttachmentSaver::parse_file_name(c.header);
    if (c.name == nullptr) {
      EXPECT_FALSE(name.has_value()) << c.header;
    } else {
      ASSERT_TRUE(name.has_value()) << c.header;
      EXPECT_EQ(*name, c.name) << c.header;
    }
  }
}

class SaveInScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    logger_ = std::make_unique<logging::Logger>((scratch_.path() / "test.log").string());
    logger_->set_level("DEBUG");
    logging::g_logger = logger_.get();
  }
  void TearDown() override { logging::g_logger = nullptr; }

  std::string log() const { return ScratchDirectory::read(scratch_.path() / "test.log"); }

  ScratchDirectory scratch_;
  std::unique_ptr<logging::Logger> logger_;
};

TEST_F(SaveInScratch, WritesTheBodyUnchangedAndOverwrites) {
  const std::string body = "id,name\r\nA1,first\r\n\0end"s;
  {
    std::ofstream existing("audit.csv", std::ios::binary);
    existing << "an older and much longer report that must be replaced entirely";
  }
  const auto name = AttachmentSaver().save("attachment; filename=\"audit.csv\"", body);
  ASSERT_EQ(name, "audit.csv");
  EXPECT_EQ(ScratchDirectory::read("audit.csv"), body);
  EXPECT_NE(log().find("Saving attachment as 'audit.csv'"), std::string::npos);

  EXPECT_EQ(AttachmentSaver().save("attachment; filename=empty.csv", ""), "empty.csv");
  EXPECT_TRUE(std::filesystem::exists("empty.csv"));
  EXPECT_EQ(std::filesystem::file_size("empty.csv"), 0u);
}

TEST_F(SaveInScratch, KeepsEveryFileInTheWorkingDirectory) {
  std::filesystem::create_directory("sub");
  std::filesystem::current_path("sub");
  for (const char* header : {"attachment; filename=../x", "attachment; filename=/etc/x",
                             "attachment; filename=a/b/../../x"}) {
    ASSERT_EQ(AttachmentSaver().save(header, header), "x") << header;
    EXPECT_EQ(ScratchDirectory::read("x"), header);
  }
  std::filesystem::current_path("..");
  EXPECT_FALSE(std::filesystem::exists("x"));
}

TEST_F(SaveInScratch, AnUnparsableValueWritesNothingAndLogsAnError) {
  EXPECT_FALSE(AttachmentSaver().save("inline; filename=a.csv", "data").has_value());
  // The log is the folder's only file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
  EXPECT_TRUE(std::filesystem::exists("test.log"));
  EXPECT_NE(log().find("ERROR:  save("), std::string::npos);
  EXPECT_NE(log().find("cannot parse content_disposition 'inline; filename=a.csv'"), std::string::npos);
}

TEST_F(SaveInScratch, RefusesNamesThatAreNoFileOfTheWorkingDirectory) {
  std::filesystem::create_directory("reports");
  const std::string with_nul = "attachment; filename=a\0b.csv"s;
  for (const std::string& header : {std::string("attachment; filename=dir/"), std::string("attachment; filename=.."),
                                   std::string("attachment; filename=\".\""), std::string("attachment; filename=reports"),
                                   with_nul}) {
    EXPECT_THROW(AttachmentSaver().save(header, "data"), std::runtime_error) << header;
  }
  EXPECT_FALSE(std::filesystem::exists("a"));
  EXPECT_TRUE(std::filesystem::is_directory("reports"));
}

TEST_F(SaveInScratch, AFileThatCannotBeWrittenIsAFailure) {
  // A full disk: the name in the working directory leads to a device that takes no byte.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
  std::filesystem::create_symlink("/dev/full", "full.csv");
  try {
    AttachmentSaver().save("attachment; filename=full.csv", "data");
    FAIL() << "no failure";
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("full.csv"), std::string::npos) << error.what();
  }
}

TEST_F(SaveInScratch, AttachmentResponseNamesTheFileOrKeepsWhatItGot) {
  vellox::api::ResponseHeaders named;
  named.add("content-disposition", "attachment; filename=\"r\xc3\xa9.csv\"");
  auto saved = request::attachment_response(named, std::string("x,y"));
  ASSERT_TRUE(std::holds_alternative<json::Value>(saved));
  EXPECT_EQ(std::get<json::Value>(saved).as_string(), "attachment; filename=r\xc3\xa9.csv");
  EXPECT_EQ(ScratchDirectory::read("r\xc3\xa9.csv"), "x,y");

  vellox::api::ResponseHeaders unparsable;
  unparsable.add("Content-Disposition", "inline; name=\xff");
  auto kept = request::attachment_response(unparsable, std::string("x,y"));
  ASSERT_TRUE(std::holds_alternative<json::Value>(kept));
  EXPECT_EQ(std::get<json::Value>(kept).as_string(), "inline; name=\xed\xb3\xbf");  // U+DCFF

  auto raw = request::attachment_response(vellox::api::ResponseHeaders(), std::string("a\r\nb"));
  ASSERT_TRUE(std::holds_alternative<outcome::RawBytes>(raw));
  EXPECT_EQ(std::get<outcome::RawBytes>(raw).data, "a\r\nb");
  EXPECT_NE(log().find("WARNING:  attachment_response("), std::string::npos);
}

struct ExpectationCase {
  const char* operation;
  const char* media_type;
  bool expected;
};

TEST(AttachmentExpectation, FollowsTheOperationAndTheExactMediaType) {
  const ExpectationCase cases[] = {
      {"system_support_logs_list_with_http_info", "application/json", true},
      {"system_support_logs_list", "application/json", false},
      {"reports_audit_list_with_http_info", "text/csv", true},
      {"reports_audit_list_with_http_info", "application/json", false},
      {"policies_list_with_http_info", "application/json; charset=utf-8", true},
      {"policies_list_with_http_info", "Application/JSON", true},
      {"policies_list_with_http_info", "", true},
      {"policies_list_with_http_info", "application/json", false},
  };
  for (const ExpectationCase& c : cases) {
    EXPECT_EQ(request::is_attachment_expected_in_response(c.operation, c.media_type), c.expected)
        << c.operation << " " << c.media_type;
  }
}

}  // namespace
