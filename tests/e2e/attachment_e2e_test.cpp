// File answers: CSV reports and support logs saved under their Content-Disposition name.
#include <algorithm>
#include <filesystem>

#include "e2e_fixture.h"

namespace vellox::e2e {
namespace {

using namespace std::string_literals;

const std::string kCsv = "id,name\r\nA1,first\r\n";

class AttachmentRuns : public ServerSuite {};

struct SavedNameCase {
  std::string header;
  std::string file;  // name the body is saved under, in the working directory
};

TEST_F(AttachmentRuns, CsvReportIsSavedUnderItsContentDispositionName) {
  const SavedNameCase cases[] = {
      {"attachment; filename=audit.csv", "audit.csv"},
      {"attachment; filename=\"audit.csv\"", "audit.csv"},
      {"attachment; filename=\"audit report 2024-01-02 10:11.csv\"", "audit_report_2024-01-02_10-11.csv"},
      {"attachment; filename=reports/2024/audit.csv", "audit.csv"},
      {"attachment; filename=\"../x\"", "x"},
      {"attachment; filename=/etc/x", "x"},
      {"attachment; filename=a/b/../../x", "x"},
      {"attachment; filename=\"r\xc3\xa9sum\xc3\xa9.csv\"", "r\xc3\xa9sum\xc3\xa9.csv"},
  };
  for (const SavedNameCase& c : cases) {
    SCOPED_TRACE(c.header);
    const WorkingDirectory dir;
    const std::size_t before = server_->request_count();
    server_->set_handler([&](const RecordedRequest&) {
      return reply(200, "text/csv", kCsv, {{"Content-Disposition", c.header}});
    });
    const ProgramRun run = dir.run(command("reports_audit_list"));
    EXPECT_EQ(run.exit_status, 200);
    EXPECT_EQ(run.out, "");
    const json::Value record = record_of(run);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.find("response")->as_string(), "attachment; filename=" + c.file);
    EXPECT_EQ(record.find("content_type")->as_string(), "text/csv");
    EXPECT_EQ(dir.read(c.file), kCsv);
    // Nothing but the saved file and the log is left in the folder, and nothing outside.
    std::vector<std::string> expected{c.file, "vellox_api_client.log"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    ASSERT_EQ(server_->request_count(), before + 1);
    const RecordedRequest sent = server_->requests().back();
    EXPECT_EQ(sent.path, "/api/reports/audit/");
    EXPECT_EQ(sent.header("Accept"), accept_of("text/csv"));
    EXPECT_EQ(sent.header("Authorization"), "Bearer tok-123");
  }
}

TEST_F(AttachmentRuns, TheExactRecordOfASavedReportAndAnOverwrittenFile) {
  dir_.write("audit.csv", "an older report, longer than the new one, to be replaced whole\n");
  server_->set_handler([](const RecordedRequest&) {
    return reply(200, "text/csv", kCsv, {{"Content-Disposition", "attachment; filename=\"audit.csv\""}});
  });
  const ProgramRun run = dir_.run(command("reports_audit_list"));
  EXPECT_EQ(run.err, record_text("text/csv", "\"attachment; filename=audit.csv\"", 200));
  EXPECT_EQ(run.exit_status, 200);
  EXPECT_EQ(dir_.read("audit.csv"), kCsv);
}

TEST_F(AttachmentRuns, AnUnparsableHeaderIsTheResponseAndNothingIsSaved) {
  const std::pair<std::string, std::string> cases[] = {
      {"inline; filename=audit.csv", "\"inline; filename=audit.csv\""},
      {"attachment;filename=audit.csv", "\"attachment;filename=audit.csv\""},
      // Bytes that are not UTF-8 are kept, each as an escaped lone surrogate.
      {"inline; name=\xff\xfe", "\"inline; name=\\udcff\\udcfe\""},
  };
  for (const auto& [header, shown] : cases) {
    SCOPED_TRACE(header);
    const WorkingDirectory dir;
    server_->set_handler([&](const RecordedRequest&) {
      return reply(200, "text/csv", kCsv, {{"Content-Disposition", header}});
    });
    const ProgramRun run = dir.run(command("reports_audit_list"));
    EXPECT_EQ(run.err, record_text("text/csv", shown, 200));
    EXPECT_EQ(run.exit_status, 200);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{"vellox_api_client.log"});
    EXPECT_TRUE(contains(dir.log(), "ERROR:  save("));
    EXPECT_TRUE(contains(dir.log(), "cannot parse content_disposition '"));
  }
}

TEST_F(AttachmentRuns, WithoutContentDispositionTheRawBodyIsWrittenInPlainRendering) {
  server_->set_handler([](const RecordedRequest&) { return reply(200, "text/csv", kCsv); });
  const ProgramRun run = dir_.run(command("reports_audit_list"));
  EXPECT_EQ(run.err, "{'status': 200, 'content_type': 'text/csv', 'response': b'id,name\\r\\nA1,first\\r\\n'}");
  EXPECT_EQ(run.exit_status, 200);
  EXPECT_EQ(dir_.entries(), std::vector<std::string>{"vellox_api_client.log"});
  EXPECT_TRUE(contains(dir_.log(), "WARNING:  attachment_response("));
  EXPECT_TRUE(contains(dir_.log(), "attachment is expected in response yet there is no 'Content-Disposition'"));
}

TEST_F(AttachmentRuns, MediaTypeJsonOnACsvOperationReadsTheAnswer) {
  server_->set_handler([](const RecordedRequest&) {
    return reply(200, "application/json", R"([{"id": "A1"}])",
                 {{"Content-Disposition", "attachment; filename=audit.csv"}});
  });
  const ProgramRun run = dir_.run(command("reports_audit_list", {"--media_type", "application/json"}));
  EXPECT_EQ(run.err, record_text("application/json", "[\n        {\n            \"id\": \"A1\"\n        }\n    ]", 200));
  EXPECT_EQ(only_request().header("Accept"), accept_of("application/json"));
  EXPECT_FALSE(dir_.exists("audit.csv"));
}

TEST_F(AttachmentRuns, SupportLogsAreSavedWhileAskingForJson) {
  const std::string archive = "PK\x03\x04\x00\xff binary \r\n\x80"s;
  server_->set_handler([&](const RecordedRequest&) {
    return reply(200, "application/zip", archive,
                 {{"Content-Disposition", "attachment; filename=\"support_logs.zip\""}});
  });
  const ProgramRun run = dir_.run(command("system_support_logs_list", {"--days", "2"}));
  EXPECT_EQ(run.err, record_text("application/zip", "\"attachment; filename=support_logs.zip\"", 200));
  EXPECT_EQ(dir_.read("support_logs.zip"), archive);
  const RecordedRequest sent = only_request();
  EXPECT_EQ(sent.header("Accept"), accept_of("application/json"));
  EXPECT_EQ(sent.query, "days=2");
}

TEST_F(AttachmentRuns, AFileThatCannotBeWrittenEndsAsAFailureRecord) {
  std::filesystem::create_directory(dir_.path() / "reports");
  std::vector<std::pair<std::string, std::string>> cases = {
      {"attachment; filename=reports", "reports"},  // a directory of that name
      {"attachment; filename=\"..\"", ".."},
      {"attachment; filename=logs/", ""},
  };
  if (std::filesystem::exists("/dev/full")) {
    // A full disk: the first bytes may land, the run still fails.
    std::filesystem::create_symlink("/dev/full", dir_.path() / "full.csv");
    cases.emplace_back("attachment; filename=full.csv", "full.csv");
  }
  for (const auto& [header, name] : cases) {
    SCOPED_TRACE(header);
    server_->set_handler([&](const RecordedRequest&) {
      return reply(200, "text/csv", kCsv, {{"Content-Disposition", header}});
    });
    const ProgramRun run = dir_.run(command("reports_audit_list"));
    EXPECT_EQ(run.exit_status, 500 & 0xff);
    const json::Value record = record_of(run);
    ASSERT_TRUE(record.is_object());
    EXPECT_EQ(record.find("status")->integer_digits(), "500");
    EXPECT_EQ(record.find("content_type")->as_string(), "application/json");
    EXPECT_TRUE(contains(record.find("response")->as_string(), "'" + name + "'"))
        << record.find("response")->as_string();
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "reports"));
}

}  // namespace
}  // namespace vellox::e2e
