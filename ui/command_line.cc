#include "ui/command_line.h"

#include <CLI/CLI.hpp>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "checks/check_tables.h"
#include "checks/utf8.h"

namespace velkaro {
namespace {

constexpr std::string_view kMaxRecordsOption = "--max-records";
// The help's width in characters, a terminal's.
constexpr size_t kHelpWidth = 79;

// Characters, not bytes: a Russian word takes two bytes a letter.
size_t Width(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size(); i += NextUtf8(text.substr(i)).length) ++width;
  return width;
}

// `text` broken at spaces into lines of at most `width` characters, as a
// terminal or a fixed-width box shows them without breaking words.
std::string Wrapped(std::string_view text, size_t width) {
  std::string out, line;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(start, end - start);
    if (!line.empty() && Width(line) + 1 + Width(word) > width) {
      out += line + "\n";
      line.clear();
    }
    if (!line.empty()) line += ' ';
    line += word;
    start = end + 1;
  }
  return out + line;
}

// CLI11's own help in the catalog's language: its headings, and the
// columns lined up by characters, so that the descriptions start in one
// column also beside a Russian name.
class HelpFormatter final : public CLI::Formatter {
 public:
  explicit HelpFormatter(const Catalog& texts) {
    label("Usage", std::string(texts.Tr("Usage")));
    label("OPTIONS", std::string(texts.Tr("OPTIONS")));
    label("Positionals", std::string(texts.Tr("Arguments")));
  }

  // A blank line between what the program does and how it is started.
  std::string make_description(const CLI::App* app) const override {
    return CLI::Formatter::make_description(app) + "\n";
  }

  std::string make_option(const CLI::Option* option, bool is_positional) const override {
    std::string name = "  " + make_option_name(option, is_positional) +
                       make_option_opts(option);
    std::string description;
    for (const char c : Wrapped(make_option_desc(option), kHelpWidth - get_column_width())) {
      description += c;
      if (c == '\n') description.append(get_column_width(), ' ');
    }
    const size_t width = Width(name);
    if (width >= get_column_width()) {
      name += "\n";
      name.append(get_column_width(), ' ');
    } else {
      name.append(get_column_width() - width, ' ');
    }
    return name + description + "\n";
  }
};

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
    const std::vector<std::string>& arguments, const PathExists& exists,
    const Catalog& texts) {
  CLI::App app(Wrapped(texts.Tr("Compares the item and NPC ids and names of a game's "
                                 "Script and client data in FOLDER, and checks it at "
                                 "once. Without FOLDER it opens on the current folder "
                                 "if that holds Script or client, else on the last "
                                 "data folder used, and checks that."),
                        kHelpWidth),
               "velkaro");
  app.formatter(std::make_shared<HelpFormatter>(texts));
  app.option_defaults()->group(std::string(texts.Tr("Options")));
  // What is left over is said below, in the catalog's language.
  app.allow_extras();
  app.set_help_flag("-h,--help", std::string(texts.Tr("Print this help and exit.")));
  app.set_version_flag("--version", "velkaro " VELKARO_VERSION,
                       std::string(texts.Tr("Print the version and exit.")));
  const std::string most = texts.Number(kMostRecords);
  std::string max_records, value_error;
  app.add_option(std::string(kMaxRecordsOption), max_records,
                 texts.Tr("A table holds at most N records (default %1).",
                          {texts.Number(kDefaultMaxRecords)}))
      ->option_text("N")
      // Given twice, the last one counts, as a later word overrides an
      // earlier one.
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast)
      ->check(CLI::Validator(
          [&](std::string& value) -> std::string {
            if (RecordLimitOf(value)) return {};
            value_error = texts.Tr("%1 needs a whole number from 1 to %2, not '%3'",
                                   {kMaxRecordsOption, most, value});
            return value_error;
          },
          "N", "decimal"));
  std::string folder;
  CLI::Option* folder_option =
      app.add_option(std::string(texts.Tr("FOLDER")), folder,
                     std::string(texts.Tr("The folder that holds Script and client.")))
          ->type_name("");

  // A path on the disk, or any word after "--", is a folder whatever it
  // begins with, and CLI11 never sees it; the options' own names stay
  // options.
  std::vector<std::string> words, paths;
  bool options_end = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    if (options_end) {
      paths.push_back(word);
    } else if (word == "--") {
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

  WindowStartOptions options;
  const auto fail = [&](const std::string& what) {
    options.exit = true;
    options.exit_code = 2;
    options.output = "velkaro: " + what + "\n" +
                     std::string(texts.Tr("Try 'velkaro --help' for more information.")) +
                     "\n";
    return options;
  };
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
  } catch (const CLI::ValidationError& error) {
    return fail(value_error.empty() ? error.what() : value_error);
  } catch (const CLI::ArgumentMismatch&) {
    // The only option with a value: given without one.
    return fail(texts.Tr("%1 needs a whole number from 1 to %2",
                         {kMaxRecordsOption, most}));
  } catch (const CLI::ParseError& error) {
    return fail(error.what());
  }
  // The folder: the word CLI11 took for it, else the first path; what is
  // left over, in the order of the words.
  std::vector<std::string> extras = app.remaining();
  std::optional<std::string> given;
  if (folder_option->count() > 0) {
    given = folder;
  } else if (!paths.empty()) {
    given = paths.front();
    paths.erase(paths.begin());
  }
  extras.insert(extras.end(), paths.begin(), paths.end());
  if (!extras.empty()) {
    std::string joined;
    for (const std::string& extra : extras) joined += (joined.empty() ? "" : " ") + extra;
    return fail(texts.TrN("The following argument was not expected: %2",
                          "The following arguments were not expected: %2",
                          extras.size(), {joined}));
  }
  if (!max_records.empty()) options.max_records = RecordLimitOf(max_records);
  options.folder = given;
  return options;
}

}  // namespace velkaro
