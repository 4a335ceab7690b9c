#include "ui/command_line.h"

#include <CLI/CLI.hpp>

#include "checks/check_tables.h"

namespace velkaro {
namespace {

constexpr char kTryHelp[] = "Try 'velkaro --help' for more information.\n";
// The largest table the window makes; more is a mistyped number.
constexpr long long kMostRecords = 1 << 24;

// Decimal digits only: CLI11's own integer reading takes 010 as octal and
// 0x10 as hexadecimal.
std::optional<int> RecordCount(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kMostRecords) return std::nullopt;
  return int(n);
}

}  // namespace

WindowStartOptions ParseWindowCommandLine(
    const std::vector<std::string>& arguments) {
  CLI::App app(
      "Compares the item and NPC ids and names of a game's Script and client "
      "data in FOLDER, and checks it at once. Without FOLDER it opens on the "
      "current folder if that holds Script or client, else on the last data "
      "folder used.",
      "velkaro");
  app.set_help_flag("-h,--help", "Print this help and exit.");
  app.set_version_flag("--version", "velkaro " VELKARO_VERSION,
                       "Print the version and exit.");
  std::string max_records;
  app.add_option("--max-records", max_records,
                 "A table holds at most N records (default " +
                     std::to_string(kDefaultMaxRecords) + ").")
      ->option_text("N")
      ->check(CLI::Validator(
          [](std::string& value) -> std::string {
            if (RecordCount(value)) return {};
            return "--max-records needs a whole number from 1 to " +
                   std::to_string(kMostRecords) + ", not '" + value + "'";
          },
          "N", "decimal"));
  std::string folder;
  app.add_option("FOLDER", folder, "The folder that holds Script and client.");

  WindowStartOptions options;
  std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    options.exit = true;
    options.output = app.help();
    return options;
  } catch (const CLI::CallForVersion&) {
    options.exit = true;
    options.output = "velkaro " VELKARO_VERSION "\n";
    return options;
  } catch (const CLI::ParseError& error) {
    options.exit = true;
    options.exit_code = 2;
    std::string what = error.what();
    // CLI11 names the option before its check's words.
    if (const size_t at = what.find("--max-records needs"); at != std::string::npos) {
      what = what.substr(at);
    }
    options.output = "velkaro: " + what + "\n" + kTryHelp;
    return options;
  }
  if (!max_records.empty()) options.max_records = RecordCount(max_records);
  if (app.count("FOLDER") > 0) options.folder = folder;
  return options;
}

}  // namespace velkaro
