#pragma once

#include <string>
#include <vector>

namespace ProgramStarter {

// Starts `program` (an absolute path; no PATH search, no shell) with `args` after its own name,
// each passed unchanged, in the launcher's environment and current folder. Waits until the
// program ends or `waitMs` have passed and leaves it running then. Returns 0 once started,
// otherwise the error number of the failed start.
int start(const std::string &program, const std::vector<std::string> &args, int waitMs);

} // namespace ProgramStarter
