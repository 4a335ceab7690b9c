#include "ui/window_arithmetic.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace velkaro {

std::string QuotedWord(const std::string& word) {
  if (!word.empty() && word.find_first_of(" \t\"") == std::string::npos) {
    return word;
  }
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : word) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

std::string CommandLineOf(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += QuotedWord(word);
  }
  return line;
}

std::wstring WithCrLf(std::wstring_view text) {
  std::wstring crlf;
  for (wchar_t c : text) {
    if (c == L'\n') crlf += L'\r';
    crlf += c;
  }
  return crlf;
}

std::string Paragraphs(std::initializer_list<std::string> parts) {
  std::string text;
  for (const std::string& part : parts) {
    if (!part.empty()) text += (text.empty() ? "" : "\n\n") + part;
  }
  return text;
}

TextSize TextSizeOf(std::wstring_view text) {
  TextSize size;
  for (size_t at = 0, line = 0; at <= text.size(); ++at) {
    if (at == text.size() || text[at] == L'\n') {
      size.columns = std::max(size.columns, int(at - line));
      line = at + 1;
      size.rows += at < text.size();
    }
  }
  return size;
}

std::optional<unsigned long> SettingNumber(const std::string& value) {
  if (value == "true" || value == "false") return value == "true" ? 1 : 0;
  if (!value.empty() && value.size() < 10 &&
      value.find_first_not_of("0123456789") == std::string::npos) {
    return std::stoul(value);
  }
  return std::nullopt;
}

std::wstring_view WindowsFileName(std::wstring_view path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring_view::npos ? path : path.substr(slash + 1);
}

std::wstring JoinedLines(const std::vector<std::wstring>& lines, std::wstring_view between) {
  std::wstring joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += between;
    joined += lines[i];
  }
  return joined;
}

std::wstring WindowsSeparators(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

std::wstring WindowsNativePath(std::wstring path) {
  path = WindowsSeparators(std::move(path));
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

std::vector<std::wstring> NamesIn(
    const std::wstring& folder, const std::vector<std::wstring>& paths,
    const std::function<bool(const std::wstring&, const std::wstring&)>& same) {
  std::vector<std::wstring> names;
  for (const std::wstring& path : paths) {
    const size_t slash = path.rfind(L'\\');
    if (slash != std::wstring::npos && same(folder, path.substr(0, slash))) {
      names.push_back(path.substr(slash + 1));
    }
  }
  return names;
}

std::optional<int> TypedRecordLimit(const std::string& typed) {
  const int records = std::atoi(typed.c_str());
  return records > 0 ? std::optional<int>(records) : std::nullopt;
}

std::wstring LastLine(const std::wstring& text) {
  const size_t last = text.rfind(L'\n');
  return last == std::wstring::npos ? text : text.substr(last + 1);
}

BoxSize TextBoxSize(std::wstring_view text, bool read_only, int char_width, int line_height,
                    int least_width, int padding) {
  if (!read_only) return {least_width, line_height + padding};
  const TextSize size = TextSizeOf(text);
  return {std::max(least_width, (size.columns + 4) * char_width), (size.rows + 1) * line_height};
}

std::wstring WindowsFolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  if (slash == std::wstring::npos) return L".";
  if (slash == 2 && path[1] == L':') return path.substr(0, 3);
  return path.substr(0, slash);
}

int ScrollToShow(int pos, int page, int low, int high) {
  if (high > pos + page) pos = high - page;
  if (low < pos) pos = low;
  return pos;
}

std::vector<std::wstring> StatusLines(std::vector<std::wstring> parts, int width,
                                      const std::function<int(const std::wstring&)>& width_of,
                                      std::wstring_view gap, size_t most_lines) {
  if (parts.empty()) parts.emplace_back();
  width = std::max(width, 1);
  const std::wstring folder = parts.front();
  // The folder shortened in its middle to at most `room`; the parts on
  // lines, each whole where it fits, else in pieces that end in their
  // " · ", or with `flow` every part in those pieces.
  const auto lay = [&](int room, bool flow) {
    parts.front() = folder;
    for (size_t keep = folder.size(); keep > 8 && width_of(parts.front()) > room; --keep) {
      parts.front() =
          folder.substr(0, keep / 2) + L"\u2026" + folder.substr(folder.size() - keep / 2);
    }
    std::vector<std::wstring> lines;
    std::wstring line;
    const auto add = [&](const std::wstring& piece, std::wstring_view spacing) {
      const std::wstring joined = line.empty() ? piece : line + std::wstring(spacing) + piece;
      if (!line.empty() && width_of(joined) > width) {
        lines.push_back(line);
        line = piece;
      } else {
        line = joined;
      }
    };
    // A text in pieces that end at each `stop` (" · " keeping its dot);
    // a piece wider than a line goes on at its spaces.
    const auto add_pieces = [&](const std::wstring& text, std::wstring_view stop,
                                std::wstring_view spacing, auto& self) -> void {
      for (size_t at = 0; at < text.size();) {
        const size_t found = text.find(stop, at);
        const size_t end = std::min(found, text.size());
        const std::wstring piece = text.substr(at, end - at) +
                                   (stop.size() > 1 && found != std::wstring::npos ? L" \u00b7" : L"");
        if (stop.size() > 1 && width_of(piece) > width) {
          self(piece, L" ", spacing, self);
        } else {
          add(piece, spacing);
        }
        spacing = L" ";
        at = end + stop.size();
      }
    };
    for (size_t i = 0; i < parts.size(); ++i) {
      if ((!flow || i == 0) && width_of(parts[i]) <= width) {
        add(parts[i], gap);
      } else {
        add_pieces(parts[i], i > 0 ? L" \u00b7 " : L" ", gap, add_pieces);
      }
    }
    lines.push_back(line);
    return lines;
  };
  std::vector<std::wstring> best = lay(width, false);
  if (most_lines == 0 || best.size() <= most_lines || parts.size() < 2) return best;
  // Too many lines: the parts flow in pieces, and then the folder gives way
  // to the start of what follows it on its line, keeping a quarter of it;
  // the first that fits, else the fewest lines.
  const size_t dot = parts[1].find(L" \u00b7 ");
  const int next =
      width_of(dot == std::wstring::npos ? parts[1] : parts[1].substr(0, dot) + L" \u00b7");
  const int room = std::max(width / 4, width - width_of(std::wstring(gap)) - next);
  for (const auto& [folder_room, flow] : {std::pair{width, true}, std::pair{room, false},
                                          std::pair{room, true}}) {
    std::vector<std::wstring> lines = lay(folder_room, flow);
    if (lines.size() < best.size()) best = std::move(lines);
    if (best.size() <= most_lines) break;
  }
  return best;
}

std::vector<std::vector<StatusPiece>> StatusPieces(
    const std::vector<StatusPart>& parts, int width,
    const std::function<int(const std::string&)>& width_of,
    const std::function<std::string(const std::string&, int room)>& elide_middle,
    int folder_least) {
  constexpr std::string_view kDot = " \u00b7 ";  // within a part
  const int gap = width_of("    ");              // between parts, as JoinedStatus has
  width = std::max(width, 1);
  std::vector<std::vector<StatusPiece>> lines(1);
  int x = 0;
  // Places a unit that is never cut; a new line where it does not fit.
  const auto place = [&](const std::string& text, int spacing) {
    const int w = width_of(text);
    if (!lines.back().empty() && x + spacing + w > width) {
      lines.emplace_back();
      x = 0;
    } else if (!lines.back().empty()) {
      x += spacing;
    }
    lines.back().push_back({text, x});
    x += w;
  };
  const int space = width_of(" ");
  // A piece still wider than a line (an error that names a long path) goes
  // on at its spaces, and a word wider than a line after its slashes, so
  // that all of it shows.
  const auto place_piece = [&](const std::string& text, int spacing) {
    if (width_of(text) <= width) {
      place(text, spacing);
      return;
    }
    for (size_t at = 0; at < text.size();) {
      size_t end = text.find(' ', at);
      if (end == std::string::npos) end = text.size();
      for (size_t from = at; from < end;) {
        size_t cut = end;
        if (width_of(text.substr(from, end - from)) > width) {
          const size_t slash = text.find_first_of("/\\", from);
          if (slash != std::string::npos && slash + 1 < end) cut = slash + 1;
        }
        place(text.substr(from, cut - from), from == at ? spacing : 0);
        spacing = space;
        from = cut;
      }
      at = end + 1;
    }
  };
  const auto place_part = [&](const std::string& text) {
    if (width_of(text) <= width) {
      place(text, gap);
      return;
    }
    // Wider than a line: broken after its dots, each piece whole.
    bool first = true;
    for (size_t at = 0;;) {
      const size_t dot = text.find(kDot, at);
      if (dot == std::string::npos) {
        place_piece(text.substr(at), first ? gap : space);
        break;
      }
      // The piece keeps the dot and the space before it, as the line reads.
      place_piece(text.substr(at, dot - at) + std::string(kDot.substr(0, kDot.size() - 1)),
                  first ? gap : space);
      first = false;
      at = dot + kDot.size();
    }
  };
  size_t first = 0;
  if (!parts.empty() && parts[0].kind == StatusPart::Kind::kFolder) {
    const std::string& folder = parts[0].text;
    int room = width_of(folder);
    // What follows the folder on its line if the folder took its least.
    if (parts.size() > 1) {
      const int next_width = width_of(parts[1].text);
      const int least = std::min(room, folder_least);
      if (room + gap + next_width > width && least + gap + next_width <= width) {
        room = width - gap - next_width;
      }
    }
    const std::string shown = elide_middle(folder, std::min(room, width));
    lines.back().push_back({shown, 0});
    x = width_of(shown);
    first = 1;
  }
  for (size_t i = first; i < parts.size(); ++i) place_part(parts[i].text);
  return lines;
}

ScrollPlace PlaceScroll(const ScrollInput& in) {
  ScrollPlace out;
  out.width = in.width;
  out.height = in.height;
  // Vertically the status strip scrolls with the canvas, so that each of
  // its lines can be brought into view.
  out.range_height = in.canvas_height + in.status_height;
  out.horizontal = out.width < in.canvas_width;
  out.vertical = out.height < out.range_height;
  // A bar that shows takes room that may make the other one needed.
  if (out.horizontal && !out.vertical) out.vertical = out.height - in.bar_height < out.range_height;
  if (out.vertical && !out.horizontal) out.horizontal = out.width - in.bar_width < in.canvas_width;
  if (out.vertical) out.width -= in.bar_width;
  if (out.horizontal) out.height -= in.bar_height;
  out.x = out.horizontal ? std::clamp(in.x, 0, in.canvas_width - out.width) : 0;
  out.y = out.vertical ? std::clamp(in.y, 0, out.range_height - out.height) : 0;
  out.grown_width = out.horizontal ? in.canvas_width
                                   : in.canvas_width + std::max(0, out.width - in.start_width);
  out.grown_height =
      out.vertical ? in.canvas_height
                   : std::max(in.canvas_height,
                              std::min(out.height - in.status_height,
                                       in.canvas_height + out.height - in.start_height));
  return out;
}

int ScrolledTo(ScrollRequest request, int pos, int page, int min, int max, int track,
               int line) {
  switch (request) {
    case ScrollRequest::kLineBack: pos -= line; break;
    case ScrollRequest::kLineOn: pos += line; break;
    case ScrollRequest::kPageBack: pos -= page; break;
    case ScrollRequest::kPageOn: pos += page; break;
    case ScrollRequest::kTrack: pos = track; break;
    case ScrollRequest::kFirst: pos = min; break;
    case ScrollRequest::kLast: pos = max; break;
  }
  return std::clamp(pos, 0, std::max(0, max + 1 - page));
}

}  // namespace velkaro
