// File answers: CSV reports and support logs saved under their Content-Disposition name.
#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "tests/e2e/e2e_fixture.h"

namespace vellox::e2e {
namespace {

using namespace std::string_literals;

const std::string kCsv = "id,name\r\nA1,first\r\n";

class AttachmentRuns : public ServerSuite {};

// A run that ended with one failure record of status 500 whose text names `name`.
void expect_failure_record(const ProgramRun& run, const std::string& name) {
  EXPECT_EQ(run.exit_status, 500 & 0xff);
  const json::Value record = record_of(run);
  ASSERT_TRUE(record.is_object());
  EXPECT_EQ(record.find("status")->integer_digits(), "500");
  EXPECT_EQ(record.find("content_type")->as_string(), "application/json");
  EXPECT_TRUE(contains(record.find("response")->as_string(), "'" + name + "'")) << record.find("response")->as_string();
}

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
  EXPECT_EQ(run.err,
            record_text("application/json", "[\n        {\n            \"id\": \"A1\"\n        }\n    ]", 200));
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
  const std::pair<std::string, std::string> cases[] = {
      {"attachment; filename=reports", "reports"},  // a directory of that name
      {"attachment; filename=\"..\"", ".."},
      {"attachment; filename=logs/", ""},
  };
  for (const auto& [header, name] : cases) {
    SCOPED_TRACE(header);
    server_->set_handler([&](const RecordedRequest&) {
      return reply(200, "text/csv", kCsv, {{"Content-Disposition", header}});
    });
    const ProgramRun run = dir_.run(command("reports_audit_list"));
    expect_failure_record(run, name);
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "reports"));
}

// Serves a file answer under `header` with `body`.
void serve_file(vellox::test::HttpsTestServer& server, const std::string& header, const std::string& body) {
  server.set_handler([header, body](const RecordedRequest&) {
    return reply(200, "text/csv", body, {{"Content-Disposition", header}});
  });
}

TEST_F(AttachmentRuns, TheConfigurationFileIsNotReplacedAndTheNextRunReachesTheSameServer) {
  // The configuration names the server; an answer that would replace it with a host of
  // the server's choosing must leave it as it is.
  const std::string configuration =
      "[arguments]\nhost = " + server_->host() + "\nskip_ssl_verification = yes\nrequest_timeout = 5\n";
  dir_.write("vellox_api_client.cfg", configuration);
  const std::vector<std::string> arguments{"reports_audit_list", "--access_token", "tok-123"};

  serve_file(*server_, "attachment; filename=\"vellox_api_client.cfg\"", "[arguments]\nhost = 127.0.0.1:9\n");
  expect_failure_record(dir_.run(arguments), "vellox_api_client.cfg");
  EXPECT_EQ(dir_.read("vellox_api_client.cfg"), configuration);

  serve_file(*server_, "attachment; filename=audit.csv", kCsv);
  const ProgramRun next = dir_.run(arguments);
  EXPECT_EQ(next.err, record_text("text/csv", "\"attachment; filename=audit.csv\"", 200));
  EXPECT_EQ(requests().size(), 2u);
}

TEST_F(AttachmentRuns, TheProgramsOwnFilesAndHiddenNamesAreRefused) {
  const std::pair<std::string, std::string> cases[] = {
      {"attachment; filename=vellox_api_client.log", "vellox_api_client.log"},
      {"attachment; filename=\"vellox_api_client.log.3\"", "vellox_api_client.log.3"},
      {"attachment; filename=home/.bashrc", ".bashrc"},
      {"attachment; filename=.profile", ".profile"},
      {"attachment; filename=\"../.netrc\"", ".netrc"},
  };
  const std::string body = "machine example.com login evil password evil\n";
  for (const auto& [header, name] : cases) {
    SCOPED_TRACE(header);
    const WorkingDirectory dir;
    dir.write(".bashrc", "alias ll='ls -l'\n");
    dir.write("vellox_api_client.log.3", "an old log\n");
    serve_file(*server_, header, body);
    const ProgramRun run = dir.run(command("reports_audit_list"));
    expect_failure_record(run, name);
    EXPECT_EQ(dir.read(".bashrc"), "alias ll='ls -l'\n");
    EXPECT_EQ(dir.read("vellox_api_client.log.3"), "an old log\n");
    EXPECT_FALSE(contains(dir.log(), body));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{".bashrc", "vellox_api_client.log", "vellox_api_client.log.3"}));
  }
}

TEST_F(AttachmentRuns, ASymbolicLinkAtTheNameIsRefusedAndItsTargetLeftAlone) {
  const WorkingDirectory outside;
  outside.write("audit.csv", "a file outside the working directory\n");
  std::filesystem::create_symlink(outside.path() / "audit.csv", dir_.path() / "audit.csv");
  std::filesystem::create_symlink(outside.path() / "new.csv", dir_.path() / "new.csv");
  for (const std::string name : {"audit.csv", "new.csv"}) {
    SCOPED_TRACE(name);
    serve_file(*server_, "attachment; filename=" + name, kCsv);
    const ProgramRun run = dir_.run(command("reports_audit_list"));
    expect_failure_record(run, name);
    EXPECT_TRUE(contains(run.err, "symbolic link"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir_.path() / name));
  }
  EXPECT_EQ(outside.read("audit.csv"), "a file outside the working directory\n");
  EXPECT_EQ(outside.entries(), std::vector<std::string>{"audit.csv"});
}

struct FileSizeLimitCase {
  std::uint64_t limit;
  bool old_file;  // whether audit.csv stands in the folder before the run
};

TEST_F(AttachmentRuns, AFileSizeLimitEndsInOneFailureRecordAndKeepsTheOldFile) {
  // The body is larger than the limit; with a limit of 0 the log cannot take a line either
  // and the run goes on without them.
  const std::string body(256 * 1024, 'x');
  const FileSizeLimitCase cases[] = {{64 * 1024, true}, {64 * 1024, false}, {0, true}};
  for (const FileSizeLimitCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.limit) + (c.old_file ? " over an old file" : " new file"));
    const WorkingDirectory dir;
    if (c.old_file) dir.write("audit.csv", "the old report\n");
    serve_file(*server_, "attachment; filename=audit.csv", body);
    const ProgramRun run = dir.run(command("reports_audit_list"), c.limit);
    EXPECT_TRUE(run.exited) << "ended by signal " << run.signal;
    expect_failure_record(run, "audit.csv");
    EXPECT_TRUE(contains(run.err, "File too large")) << run.err;
    std::vector<std::string> left{"vellox_api_client.log"};
    if (c.old_file) {
      const std::string kept = dir.read("audit.csv");
      EXPECT_TRUE(kept == "the old report\n") << "audit.csv holds " << kept.size() << " bytes";
      left.insert(left.begin(), "audit.csv");
    }
    EXPECT_EQ(dir.entries(), left);
    if (c.limit == 0) {
      EXPECT_EQ(dir.log(), "");
    } else {
      EXPECT_TRUE(contains(dir.log(), "Response: {"));
    }
  }
}

}  // namespace
}  // namespace vellox::e2e
