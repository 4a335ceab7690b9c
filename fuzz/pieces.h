// A file in memory that hands out its bytes in pieces whose sizes the fuzzer
// chooses, so that line ends, CR LF pairs and UTF-16 characters fall across
// reads wherever they can.
#ifndef VELKARO_FUZZ_PIECES_H_
#define VELKARO_FUZZ_PIECES_H_

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "checks/env.h"

namespace velkaro::fuzz {

class PiecesFile final : public SequentialFile {
 public:
  // Read i hands out at most sizes[i % sizes.size()] bytes (each at least 1).
  PiecesFile(std::string bytes, std::vector<size_t> sizes)
      : bytes_(std::move(bytes)), sizes_(std::move(sizes)) {
    if (sizes_.empty()) sizes_.push_back(bytes_.size() + 1);
  }
  size_t Read(char* buf, size_t n) override {
    size_t piece = std::max<size_t>(1, sizes_[reads_++ % sizes_.size()]);
    size_t got = std::min({n, piece, bytes_.size() - pos_});
    std::memcpy(buf, bytes_.data() + pos_, got);
    pos_ += got;
    return got;
  }
  void Close() override {}

 private:
  std::string bytes_;
  std::vector<size_t> sizes_;
  size_t reads_ = 0;
  size_t pos_ = 0;
};

}  // namespace velkaro::fuzz

#endif  // VELKARO_FUZZ_PIECES_H_
