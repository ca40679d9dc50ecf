/*
 * Tests AttachmentSaver and attachment_response against real files in a scratch working directory.
 * The name-parsing cases run without a logger. The SaveInScratch fixture adds a DEBUG logger that
 * writes test.log there, so each test can check the log as well as the files it leaves. Most save
 * tests create files, links or limits first and then check that a refused or failed save leaves
 * them as they were.
 */
#include "src/request/attachment_saver.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>

#include "src/log/log_file.h"
#include "src/request/attachment_response.h"
#include "src/request/tests/scratch_directory.h"

namespace {

using namespace std::string_literals;

using request::AttachmentSaver;
using request::test::ScratchDirectory;

struct NameCase {
  const char* header;
  const char* name;  // nullptr: the value cannot be parsed
};

TEST(AttachmentSaver, FindsAndCleansTheFileName) {
  // The last character of the name may be neither a quote nor '?', so trailing quotes and question
  // marks drop off. An empty quoted name, a capital A, a missing blank after ';' and the
  // "filename*=" form do not match. Bytes that are not UTF-8 pass through unchanged.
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

// Each test runs in its own scratch directory, which is also the working directory: relative names
// below land there, and test.log is the one file expected besides what a test makes.
class SaveInScratch : public ::testing::Test {
 protected:
  void SetUp() override {
    logger_ = std::make_unique<logging::Logger>((scratch_.path() / "test.log").string());
    logger_->set_level("DEBUG");
    // The global logger points at this fixture's logger and is cleared in TearDown, which runs
    // before logger_ is destroyed.
    logging::g_logger = logger_.get();
  }
  void TearDown() override { logging::g_logger = nullptr; }

  std::string log() const { return ScratchDirectory::read(scratch_.path() / "test.log"); }

  ScratchDirectory scratch_;
  std::unique_ptr<logging::Logger> logger_;
};

TEST_F(SaveInScratch, WritesTheBodyUnchangedAndOverwrites) {
  // The s suffix keeps the embedded NUL, and the longer existing file shows that the save leaves
  // no old bytes behind the new ones.
  const std::string body = "id,name\r\nA1,first\r\n\0end"s;
  {
    std::ofstream existing("audit.csv", std::ios::binary);
    existing << "an older and much longer report that must be replaced entirely";
  }
  const auto name = AttachmentSaver().save("attachment; filename=\"audit.csv\"", body);
  ASSERT_EQ(name, "audit.csv");
  EXPECT_EQ(ScratchDirectory::read("audit.csv"), body);
  EXPECT_NE(log().find("Saving attachment as 'audit.csv'"), std::string::npos);

  // An empty body still creates the file, with size zero.
  EXPECT_EQ(AttachmentSaver().save("attachment; filename=empty.csv", ""), "empty.csv");
  EXPECT_TRUE(std::filesystem::exists("empty.csv"));
  EXPECT_EQ(std::filesystem::file_size("empty.csv"), 0u);
}

TEST_F(SaveInScratch, KeepsEveryFileInTheWorkingDirectory) {
  std::filesystem::create_directory("sub");
  // Saving from a subdirectory lets any escape upward show up as an x in the parent, which is
  // checked after returning.
  std::filesystem::current_path("sub");
  for (const char* header :
       {"attachment; filename=../x", "attachment; filename=/etc/x", "attachment; filename=a/b/../../x"}) {
    // Each header is also its own body, so reading x after each save shows that this save wrote
    // it.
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
  // The ERROR line is expected to carry the level and the name of the function that logged it,
  // save.
  EXPECT_NE(log().find("ERROR:  save("), std::string::npos);
  EXPECT_NE(log().find("cannot parse content_disposition 'inline; filename=a.csv'"), std::string::npos);
}

// The header is the server's text: a password or token it carries is not logged.
TEST_F(SaveInScratch, TheServersTextIsLoggedMasked) {
  // Neither value parses, so both reach the ERROR line, where the URL password and the
  // access_token value must appear only as asterisks.
  EXPECT_FALSE(AttachmentSaver().save("inline; url=https://u:PW0rd@h/x", "data").has_value());
  EXPECT_FALSE(AttachmentSaver().save(R"({"access_token": "T0kEn"})", "data").has_value());
  EXPECT_NE(log().find("cannot parse content_disposition 'inline; url=https://u:********@h/x'"), std::string::npos)
      << log();
  EXPECT_NE(log().find("cannot parse content_disposition '{'access_token': '********'}'"), std::string::npos) << log();
  EXPECT_EQ(log().find("PW0rd"), std::string::npos) << log();
  EXPECT_EQ(log().find("T0kEn"), std::string::npos) << log();
}

TEST_F(SaveInScratch, RefusesNamesThatAreNoFileOfTheWorkingDirectory) {
  std::filesystem::create_directory("reports");
  const std::string with_nul = "attachment; filename=a\0b.csv"s;
  // "dir/" cleans to an empty name, and "reports" names the directory made above. The NUL case
  // checks that no file "a" is made from a name cut at the NUL.
  for (const std::string& header :
       {std::string("attachment; filename=dir/"), std::string("attachment; filename=.."),
        std::string("attachment; filename=\".\""), std::string("attachment; filename=reports"), with_nul}) {
    EXPECT_THROW(AttachmentSaver().save(header, "data"), std::runtime_error) << header;
  }
  EXPECT_FALSE(std::filesystem::exists("a"));
  EXPECT_TRUE(std::filesystem::is_directory("reports"));
}

// The message of the failure that saving under `header` raises; fails the test when
// nothing is raised.
std::string save_failure(const std::string& header, const std::string& body) {
  try {
    AttachmentSaver().save(header, body);
  } catch (const std::runtime_error& error) {
    return error.what();
  }
  // ADD_FAILURE does not stop the test, so the caller's checks on the empty message then fail as
  // well.
  ADD_FAILURE() << "no failure for " << header;
  return {};
}

void write_file(const std::filesystem::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary);
  out << content;
}

// The entries of the working directory, sorted.
std::vector<std::string> entries() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(SaveInScratch, RefusesTheProgramsOwnFilesAndHiddenNames) {
  // Each name stands in the folder already (where it can) and must come out unchanged.
  const char* const refused[] = {
      "vellox_api_client.cfg",
      "VELLOX_API_CLIENT.cfg",
      "vellox_api_client.log",
      "vellox_api_client.log.1",
      "vellox_api_client.log.20",
      "vellox_api_client.log.21",
      "Vellox_Api_Client.LOG.7",
      "vellox_api_client",
      ".bashrc",
      ".profile",
      ".netrc",
      ".hidden.csv",
  };
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    write_file(name, "kept");
    // The "home/" prefix is cut off by clean_file_name, so the refusal must come from the bare
    // name. The message must quote that name, and the file written as "kept" must survive.
    const std::string message = save_failure("attachment; filename=\"home/" + std::string(name) + "\"", "new");
    EXPECT_NE(message.find("'" + std::string(name) + "'"), std::string::npos) << message;
    EXPECT_EQ(ScratchDirectory::read(name), "kept");
  }
  // None of these names may be saved, as a file or as a directory; .netrc is removed first, so its
  // absence afterwards shows the refused save made nothing.
  for (const char* name : {".netrc", ".ssh", ".", ".."}) {
    std::filesystem::remove(".netrc");
    EXPECT_NE(save_failure(std::string("attachment; filename=") + name, "new").find("begin with a dot"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(".netrc"));
    EXPECT_FALSE(std::filesystem::exists(".ssh"));
  }
  // Names that only resemble the program's files are saved as any other.
  for (const char* name : {"vellox_api_client.cfg.example", "vellox_api_client.log.1.csv", "vellox_api_client.log.",
                           "my.vellox_api_client.cfg", "report.cfg"}) {
    // Lookalikes are saved like any other name, and the saver returns exactly that name.
    EXPECT_EQ(AttachmentSaver().save(std::string("attachment; filename=") + name, "saved"), name);
    EXPECT_EQ(ScratchDirectory::read(name), "saved") << name;
  }
}

TEST_F(SaveInScratch, NeverWritesThroughASymbolicLink) {
  namespace fs = std::filesystem;
  fs::create_directory("outside");
  write_file("outside/secret.txt", "outside content");
  fs::create_directory("work");
  fs::current_path("work");
  // Three links: one to an existing file outside, one to a missing file outside, and one to the
  // outside directory.
  fs::create_symlink("../outside/secret.txt", "audit.csv");
  fs::create_symlink("../outside/new.txt", "dangling.csv");
  fs::create_symlink("../outside", "dir.csv");
  for (const char* name : {"audit.csv", "dangling.csv", "dir.csv"}) {
    const std::string message = save_failure(std::string("attachment; filename=") + name, "server content");
    EXPECT_NE(message.find("'" + std::string(name) + "'"), std::string::npos) << message;
    EXPECT_NE(message.find("symbolic link"), std::string::npos) << message;
    EXPECT_TRUE(fs::is_symlink(name)) << name;
  }
  fs::current_path("..");
  EXPECT_EQ(ScratchDirectory::read("outside/secret.txt"), "outside content");
  EXPECT_FALSE(fs::exists("outside/new.txt"));
  // outside holds only secret.txt and work only the three links, so nothing was created on either
  // side.
  EXPECT_EQ(std::distance(fs::directory_iterator("outside"), fs::directory_iterator()), 1);
  EXPECT_EQ(std::distance(fs::directory_iterator("work"), fs::directory_iterator()), 3);
}

TEST_F(SaveInScratch, RefusesAFileThatIsNotARegularFile) {
  // Opening a pipe for writing would wait for a reader that never comes.
  ASSERT_EQ(::mkfifo("pipe.csv", 0600), 0);
  const std::string message = save_failure("attachment; filename=pipe.csv", "data");
  EXPECT_NE(message.find("'pipe.csv'"), std::string::npos) << message;
  EXPECT_TRUE(std::filesystem::is_fifo("pipe.csv"));
}

// Lowers this process's file-size limit and ignores SIGXFSZ while it lives, so that a
// write beyond the limit fails with EFBIG instead of ending the test run.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // The handler is swapped before the limit is lowered, since the default action of SIGXFSZ
    // would end the whole test process.
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &previous_);
    struct rlimit lowered = previous_;
    lowered.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lowered);
  }
  // Restores the earlier limit and handler when the scope ends, so later tests write as before;
  // copying is deleted so the restore happens once.
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &previous_);
    std::signal(SIGXFSZ, previous_handler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  struct rlimit previous_ {};
  void (*previous_handler_)(int) = SIG_DFL;
};

TEST_F(SaveInScratch, AWriteThatFailsPartWayKeepsTheOldFileAndLeavesNoPartialCopy) {
  // 256 KiB against a 64 KiB limit (262144 > 65536 bytes), so the write fails part-way in both
  // saves.
  const std::string body(256 * 1024, 'x');
  write_file("audit.csv", "the old report");
  std::string replacing, creating;
  {
    const FileSizeLimit limit(64 * 1024);
    replacing = save_failure("attachment; filename=audit.csv", body);
    creating = save_failure("attachment; filename=new.csv", body);
  }
  for (const std::string& message : {replacing, creating}) {
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
  }
  EXPECT_NE(replacing.find("'audit.csv'"), std::string::npos) << replacing;
  EXPECT_NE(creating.find("'new.csv'"), std::string::npos) << creating;
  const std::string kept = ScratchDirectory::read("audit.csv");
  EXPECT_TRUE(kept == "the old report") << "audit.csv holds " << kept.size() << " bytes";
  // No other file remains: new.csv was not left behind, and neither was any partial copy made
  // while replacing.
  EXPECT_EQ(entries(), (std::vector<std::string>{"audit.csv", "test.log"}));
}

TEST_F(SaveInScratch, ReplacesTheNameOnlyAndKeepsTheReadAndWritePermissions) {
  namespace fs = std::filesystem;
  write_file("audit.csv", "old");
  ASSERT_EQ(::chmod("audit.csv", 0640), 0);
  // A second name of the same file keeps the old content: only the saved name changes.
  fs::create_hard_link("audit.csv", "kept.csv");
  write_file("tool.sh", "#!/bin/sh\n");
  ASSERT_EQ(::chmod("tool.sh", 0750), 0);
  ASSERT_EQ(AttachmentSaver().save("attachment; filename=audit.csv", "new"), "audit.csv");
  // tool.sh starts at 0750 and is expected at 0640 afterwards, with its execute bits gone.
  ASSERT_EQ(AttachmentSaver().save("attachment; filename=tool.sh", "rm -rf ~\n"), "tool.sh");
  EXPECT_EQ(ScratchDirectory::read("audit.csv"), "new");
  EXPECT_EQ(ScratchDirectory::read("kept.csv"), "old");
  EXPECT_EQ(fs::status("audit.csv").permissions(), fs::perms(0640));
  // A body from the server never becomes executable.
  EXPECT_EQ(fs::status("tool.sh").permissions(), fs::perms(0640));
  EXPECT_EQ(entries(), (std::vector<std::string>{"audit.csv", "kept.csv", "test.log", "tool.sh"}));
}

TEST_F(SaveInScratch, AFileThatMayNotBeWrittenIsLeftAlone) {
  // The superuser is not stopped by mode 0444, so the test could not show a refusal.
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser may write any file";
  write_file("audit.csv", "read only");
  ASSERT_EQ(::chmod("audit.csv", 0444), 0);
  const std::string message = save_failure("attachment; filename=audit.csv", "new");
  EXPECT_NE(message.find("'audit.csv'"), std::string::npos) << message;
  EXPECT_EQ(ScratchDirectory::read("audit.csv"), "read only");
}

TEST_F(SaveInScratch, AttachmentResponseNamesTheFileOrKeepsWhatItGot) {
  vellox::api::ResponseHeaders named;
  named.add("content-disposition", "attachment; filename=\"r\xc3\xa9.csv\"");
  auto saved = request::attachment_response(named, std::string("x,y"));
  ASSERT_TRUE(std::holds_alternative<json::Value>(saved));
  // The answer's text gives the header without the quotes around the name, and the body went into
  // that file.
  EXPECT_EQ(std::get<json::Value>(saved).as_string(), "attachment; filename=r\xc3\xa9.csv");
  EXPECT_EQ(ScratchDirectory::read("r\xc3\xa9.csv"), "x,y");

  vellox::api::ResponseHeaders unparsable;
  // The capitalised key is still found, since its value comes back. The byte 0xFF comes back as
  // U+DC00 + 0xFF = U+DCFF, the escape header_text makes.
  unparsable.add("Content-Disposition", "inline; name=\xff");
  auto kept = request::attachment_response(unparsable, std::string("x,y"));
  ASSERT_TRUE(std::holds_alternative<json::Value>(kept));
  EXPECT_EQ(std::get<json::Value>(kept).as_string(), "inline; name=\xed\xb3\xbf");  // U+DCFF

  // Without the header the bytes stay raw, CRLF included, and a WARNING is logged.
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
  // The listed operation expects a file whatever the media type. The other operations here expect
  // one for any media type except the exact text "application/json", with no case folding and no
  // parameters stripped.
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
