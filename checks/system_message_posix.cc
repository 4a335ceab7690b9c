// Error codes on POSIX are the program's own Windows-style ones: the system
// has no words for them.

#include "checks/error_report.h"

namespace velkaro {

std::string SystemErrorMessage(int) { return std::string(); }

}  // namespace velkaro
