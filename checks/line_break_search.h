// Finding the bytes that end a line in a read buffer: LF, CR and byte 26.
//
// CR and byte 26 are rare in data files, or come one a line: their next
// places in the buffer are found once and kept until a search passes them,
// so a line of LF-ended text costs one search, not three.
#ifndef VELKARO_CHECKS_LINE_BREAK_SEARCH_H_
#define VELKARO_CHECKS_LINE_BREAK_SEARCH_H_

namespace velkaro {

class LineBreakSearch {
 public:
  // Searches [begin, end) from now on.
  void Reset(const char* begin, const char* end);

  // The first LF, CR or byte 26 in [p, end), or end. Each p is within the
  // buffer and not before the last one.
  const char* Next(const char* p);

 private:
  const char* end_ = nullptr;
  const char* cr_ = nullptr;   // the first CR at or after the last p, or end_
  const char* sub_ = nullptr;  // the same for byte 26
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_LINE_BREAK_SEARCH_H_
