// How a running check tells its caller how far it is, and how the caller
// stops it.
//
// A check reads its files one after the other. Before each read it asks
// Cancelled(); a true answer ends the check with CheckCancelled before the
// read, so a cancelled check has appended nothing. After each read it calls
// BytesRead with the bytes read so far in this check and the sum of the
// sizes its files had when they were opened (files opened before the first
// read). Both are called on the thread that runs the check.
#ifndef VELKARO_CHECKS_CHECK_PROGRESS_H_
#define VELKARO_CHECKS_CHECK_PROGRESS_H_

#include <cstdint>

#include "checks/errors.h"

namespace velkaro {

class CheckProgress {
 public:
  virtual ~CheckProgress() = default;
  virtual void BytesRead(uint64_t /*done*/, uint64_t /*total*/) {}
  virtual bool Cancelled() { return false; }
};

class CheckCancelled : public CheckError {
 public:
  CheckCancelled() : CheckError("The check was cancelled") {}
};

}  // namespace velkaro

#endif  // VELKARO_CHECKS_CHECK_PROGRESS_H_
