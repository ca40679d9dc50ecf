// The demo server's small pieces: the ZIP writer (checked with Python's zipfile), the
// time texts, and the command line and settings file.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "demo/csv_text.h"
#include "demo/server_options.h"
#include "demo/time_text.h"
#include "demo/zip_archive.h"

namespace vellox::demo {
namespace {

// Each test gets its own folder named after the test and the process id. Leftovers from an earlier
// run with the same name are removed before the folder is made again.
std::filesystem::path fresh_folder(const std::string& name) {
  const auto folder =
      std::filesystem::temp_directory_path() / ("vellox-demo-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(ZipArchive, Crc32OfTheCheckValue) {
  // The nine-digit text must give the CRC-32 check value, and the empty text must give 0.
  EXPECT_EQ(crc32("123456789"), 0xCBF43926U);
  EXPECT_EQ(crc32(""), 0U);
}

TEST(ZipArchive, PythonReadsTheEntriesBack) {
  const auto folder = fresh_folder("zip");
  std::string binary(300, '\0');
  // Byte i holds i * 7 cut to a char, as (i * 7) % 256 does in the script. Because 7 is odd, the
  // first 256 bytes take every value once, zero included.
  for (std::size_t i = 0; i < binary.size(); ++i) binary[i] = static_cast<char>(i * 7);
  // Text, binary data under a subfolder and an empty entry, in the order the script compares
  // against namelist.
  const std::string archive =
      make_zip({{"server.log", "line one\nline two\n"}, {"workers/a.log", binary}, {"empty.txt", ""}},
               1767225600);  // 2026-01-01T00:00:00Z
  std::ofstream(folder / "a.zip", std::ios::binary) << archive;
  // The script lets Python check each entry's CRC with testzip, then the order, the contents, the
  // stored method and the date and time of an entry.
  const std::string script =
      "import sys, zipfile\n"
      "z = zipfile.ZipFile(sys.argv[1])\n"
      "assert z.testzip() is None\n"
      "assert z.namelist() == ['server.log', 'workers/a.log', 'empty.txt'], z.namelist()\n"
      "assert z.read('server.log') == b'line one\\nline two\\n'\n"
      "assert z.read('workers/a.log') == bytes((i * 7) % 256 for i in range(300))\n"
      "assert all(i.compress_type == zipfile.ZIP_STORED for i in z.infolist())\n"
      "assert z.getinfo('empty.txt').date_time == (2026, 1, 1, 0, 0, 0)\n";
  std::ofstream(folder / "check.py") << script;
  const std::string command =
      std::string(VELLOX_PYTHON) + " " + (folder / "check.py").string() + " " + (folder / "a.zip").string();
  // std::system returns a wait status, so passing needs a normal exit with code 0; the command is
  // printed when it fails.
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  std::filesystem::remove_all(folder);
}

TEST(CsvText, CellsThatNeedItAreQuoted) {
  const struct {
    std::vector<std::string> cells;
    std::string line;
  } cases[] = {
      {{"a", "b c", ""}, "a,b c,\r\n"},
      {{"1,5", "say \"hi\""}, "\"1,5\",\"say \"\"hi\"\"\"\r\n"},
      {{"two\nlines", "cr\r"}, "\"two\nlines\",\"cr\r\"\r\n"},
      {{}, "\r\n"},
  };
  // A comma, a double quote, CR or LF makes a cell quoted, and quotes inside are doubled. Lines
  // end with CRLF, and no cells give a bare CRLF.
  for (const auto& c : cases) EXPECT_EQ(csv_line(c.cells), c.line) << ::testing::PrintToString(c.cells);
  // The header line comes first, then one line for each row.
  EXPECT_EQ(csv_document({"x", "y"}, {{"1", "2"}, {"3", "4"}}), "x,y\r\n1,2\r\n3,4\r\n");
}

TEST(TimeText, DateAndDateTimeForms) {
  struct Case {
    const char* text;
    bool date_time;
    bool date;
  };
  // Among these, a missing zone, month 13, hour 25, single-digit month and day, and a dot without
  // digits are each refused.
  const Case cases[] = {
      {"2026-03-01T09:30:00Z", true, false},
      {"2026-03-01T09:30Z", true, false},
      {"2026-03-01T09:30:00.125+01:00", true, false},
      {"2026-03-01", false, true},
      {"2026-13-01", false, false},
      {"2026-03-01T25:00:00Z", false, false},
      {"2026-03-01T09:30:00", false, false},
      {"2026-3-1", false, false},
      {"soon", false, false},
      {"2026-03-01T09:30:00.Z", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_date_time(c.text), c.date_time) << c.text;
    EXPECT_EQ(is_date(c.text), c.date) << c.text;
  }
  EXPECT_EQ(resolve_relative_time("@now", 1767225600).value(), "2026-01-01T00:00:00Z");
  EXPECT_EQ(resolve_relative_time("@now-26h", 1767225600).value(), "2025-12-30T22:00:00Z");
  EXPECT_EQ(resolve_relative_time("@now+7d", 1767225600).value(), "2026-01-08T00:00:00Z");
  // "w" is not a unit, and a text without "@now" is not relative.
  EXPECT_FALSE(resolve_relative_time("@now+7w", 1767225600));
  EXPECT_FALSE(resolve_relative_time("2026-01-01", 1767225600));
}

TEST(ServerOptions, CommandLines) {
  const ServerOptions options = parse_server_options(
      {"--port", "8443", "--cert", "c.pem", "--key", "k.pem", "--user", "u", "--csv-report-bytes", "200000000"});
  EXPECT_EQ(options.port, 8443);
  EXPECT_EQ(options.certificate_path, "c.pem");
  EXPECT_EQ(options.key_path, "k.pem");
  EXPECT_EQ(options.user.value(), "u");
  EXPECT_FALSE(options.password);
  EXPECT_EQ(options.csv_report_bytes, 200000000U);
  EXPECT_FALSE(options.ready_reports);
  EXPECT_TRUE(parse_server_options({"--ready-reports"}).ready_reports);
  EXPECT_TRUE(parse_server_options({"-h"}).help);

  // Refused: a missing value, port 0 and port 70000, trailing letters, a certificate without a
  // key, an unknown option and a negative size.
  const std::vector<std::vector<std::string>> refused{
      {"--port"},          {"--port", "0"}, {"--port", "70000"},         {"--port", "80x"},
      {"--cert", "c.pem"}, {"--verbose"},   {"--csv-report-bytes", "-1"}};
  for (const auto& arguments : refused) {
    EXPECT_THROW(parse_server_options(arguments), UsageError) << arguments.front();
  }
}

TEST(ServerOptions, CredentialsComeFromTheSettingsFileOrTheCommandLine) {
  const auto folder = fresh_folder("cfg");
  // The password holds ':' and '=' and must come back whole, so only the first '=' splits the
  // line.
  std::ofstream(folder / "demo_server.cfg") << "[demo_server]\nuser = carol\npassword = pa:ss=word\n";
  const std::string program = (folder / "vellox_demo_server").string();

  // With no settings path given, the file is looked for beside the program path, inside folder.
  const Credentials beside = load_credentials(ServerOptions{}, program);
  EXPECT_EQ(beside.user, "carol");
  EXPECT_EQ(beside.password, "pa:ss=word");

  ServerOptions override_password;
  override_password.password = "other";
  // A password from the command line wins over the file, while the user still comes from the file.
  EXPECT_EQ(load_credentials(override_password, program).password, "other");
  EXPECT_EQ(load_credentials(override_password, program).user, "carol");

  ServerOptions both;
  both.user = "u";
  both.password = "p";
  // With both on the command line, no settings file is needed.
  EXPECT_EQ(load_credentials(both, "/nowhere/vellox_demo_server").user, "u");

  // Nothing on the command line and no file to read throws.
  EXPECT_THROW(load_credentials(ServerOptions{}, "/nowhere/vellox_demo_server"), UsageError);
  std::ofstream(folder / "incomplete.cfg") << "[demo_server]\nuser = carol\n";
  ServerOptions incomplete;
  incomplete.config_path = (folder / "incomplete.cfg").string();
  EXPECT_THROW(load_credentials(incomplete, program), UsageError);
  std::ofstream(folder / "broken.cfg") << "user = carol\n";
  ServerOptions broken;
  broken.config_path = (folder / "broken.cfg").string();
  // A file without a password and a file without a section header are both refused.
  EXPECT_THROW(load_credentials(broken, program), UsageError);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace vellox::demo
