#include "ui/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "checks/check_tables.h"

namespace velkaro {
namespace {

constexpr char kTryHelp[] = "Try 'velkaro --help' for more information.\n";
constexpr std::string_view kMaxRecordsOption = "--max-records";

}  // namespace

// Decimal digits only: CLI11's own integer reading takes 010 as octal and
// 0x10 as hexadecimal.
std::optional<int> RecordLimitOf(const std::string& text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  long long n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > kMostRecords) return std::nullopt;
  return int(n);
}

bool PathOnDisk(const std::string& path) {
  std::error_code error;
  return !path.empty() &&
         std::filesystem::exists(
             std::filesystem::path(std::u8string(path.begin(), path.end())), error);
}

WindowStartOptions ParseWindowCommandLine(
    const std::vector<std::string>& arguments, const PathExists& exists) {
  CLI::App app(
      "Compares the item and NPC ids and names of a game's Script and client "
      "data in FOLDER, and checks it at once. Without FOLDER it opens on the "
      "current folder if that holds Script or client, else on the last data "
      "folder used, and checks that.",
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
            if (RecordLimitOf(value)) return {};
            return "--max-records needs a whole number from 1 to " +
                   std::to_string(kMostRecords) + ", not '" + value + "'";
          },
          "N", "decimal"));
  std::string folder;
  app.add_option("FOLDER", folder, "The folder that holds Script and client.");

  // A path on the disk goes after "--", where CLI11 takes it for FOLDER
  // whatever it begins with; the options' own names stay options.
  std::vector<std::string> words, paths;
  bool options_end = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (options_end || word == "--") {
      if (options_end) paths.push_back(word);
      options_end = true;
    } else if (word == kMaxRecordsOption && i + 1 < arguments.size()) {
      words.push_back(word);
      words.push_back(arguments[++i]);
    } else if (word != "-h" && word != "--help" && word != "--version" &&
               exists(word)) {
      paths.push_back(word);
    } else {
      words.push_back(word);
    }
  }
  if (!paths.empty()) {
    words.emplace_back("--");
    words.insert(words.end(), paths.begin(), paths.end());
  }

  WindowStartOptions options;
  std::vector<std::string> reversed(words.rbegin(), words.rend());
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    options.exit = true;
    options.output = app.help();
    options.fixed_width = true;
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
  if (!max_records.empty()) options.max_records = RecordLimitOf(max_records);
  if (app.count("FOLDER") > 0) options.folder = folder;
  return options;
}

}  // namespace velkaro
