// What to tell a person about an error that stopped a check: the file, the
// error's own text, the system's words for its code, and what is missing on
// disk when that can be known. The window's error box and velkaro-check
// build their messages from it; the texts themselves stay the checks' own.
#ifndef VELKARO_CHECKS_ERROR_REPORT_H_
#define VELKARO_CHECKS_ERROR_REPORT_H_

#include <exception>
#include <optional>
#include <string>

#include "checks/env.h"

namespace velkaro {

// Every field is UTF-8, ready to be shown.
struct ErrorDescription {
  // The data file as the check names it ("client\armorgrp.txt"), or empty.
  std::string file;
  // The error's own text with its full stop: "Invalid filename.".
  std::string text;
  // The system's words for the error's code (Windows), empty elsewhere and
  // when they would only repeat `text`.
  std::string system_message;
  // What on disk explains the error: what is not there ("There is no
  // folder client in /data/game.", "There is no file npcdata.txt in
  // /data/game/Script."), or a path that leads out of the data folder;
  // empty when nothing is known.
  std::string missing;
  // The same as parts, for a window that says it in another language.
  std::optional<MissingPart> missing_part = {};
};

// Describes `error`, thrown by a check that ran on `env`. Looks at the disk
// (through env.FindMissingPart) for a file or folder that was not found;
// never throws.
ErrorDescription DescribeCheckError(Env& env, const std::exception& error);

// The description on one line, as velkaro-check writes it after its name:
// "client\armorgrp.txt: Invalid filename. There is no folder client in
// /data/game." The file is not put in front of a text that begins with it.
// The system's message is not part of it.
std::string ErrorLine(const ErrorDescription& description);

// The system's message for an error code (Windows: FormatMessageW, without
// its line end), UTF-8; empty where the system has none or is not Windows.
std::string SystemErrorMessage(int code);

}  // namespace velkaro

#endif  // VELKARO_CHECKS_ERROR_REPORT_H_
