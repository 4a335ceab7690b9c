#include "checks/error_report.h"

#include <new>
#include <utility>

#include "checks/cp1251.h"
#include "checks/errors.h"

namespace velkaro {

namespace {

constexpr char kLeadsOutOfFolder[] =
    "Its path leads out of the data folder through a link; only files "
    "inside the folder are read.";

// "There is no folder client in /data/game.", and the like.
std::string MissingSentence(const MissingPart& m) {
  const std::string what = m.is_folder ? "folder" : "file";
  if (m.folder.empty()) {  // the data folder itself
    return m.not_a_folder ? m.part + " is not a folder."
                          : "There is no folder " + m.part + ".";
  }
  const std::string where = m.folder == "." ? "the current folder" : m.folder;
  if (m.not_a_folder) return m.part + " in " + where + " is not a folder.";
  return "There is no " + what + " " + m.part + " in " + where + ".";
}

// Whether the system's message says no more than the error's text.
bool SaysTheSame(const std::string& system, const std::string& text) {
  auto plain = [](std::string s) {
    while (!s.empty() && (s.back() == '.' || s.back() == ' ')) s.pop_back();
    return s;
  };
  return plain(system) == plain(text);
}

}  // namespace

ErrorDescription DescribeCheckError(Env& env, const std::exception& error) {
  ErrorDescription d;
  try {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
      d.text = "Not enough memory.";
      return d;
    }
    d.text = Cp1251ToUtf8(WithFullStop(error.what()));
    if (const auto* changed = dynamic_cast<const FileChangedError*>(&error)) {
      d.file = Cp1251ToUtf8(changed->file());
      return d;
    }
    const auto* io = dynamic_cast<const IoError*>(&error);
    if (io == nullptr) return d;
    d.file = Cp1251ToUtf8(io->file());
    d.system_message = SystemErrorMessage(io->code());
    if (SaysTheSame(d.system_message, d.text)) d.system_message.clear();
    if (dynamic_cast<const OutOfFolderError*>(io) != nullptr) {
      d.missing = kLeadsOutOfFolder;
      return d;
    }
    // Codes 2 and 3 say that something on the path is not there.
    if ((io->code() == 2 || io->code() == 3) && !io->file().empty()) {
      if (auto part = env.FindMissingPart(io->file())) {
        d.missing = MissingSentence(*part);
        d.missing_part = std::move(part);
      }
    }
  } catch (const std::exception&) {
    // Out of memory while describing: what is there so far is shown.
  }
  return d;
}

std::string ErrorLine(const ErrorDescription& d) {
  std::string line;
  // A text that names its file itself ("... changed while it was read")
  // needs no name in front.
  if (!d.file.empty() && d.text.rfind(d.file, 0) != 0) line = d.file + ": ";
  line += d.text;
  if (!d.missing.empty()) line += " " + d.missing;
  return line;
}

}  // namespace velkaro
