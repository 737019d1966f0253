#pragma once
// Starting another program and waiting for it.
// Thread: any; the calling thread waits.

#include "framework/core/result.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace framework {

inline constexpr std::string_view program_not_found_text = "program not found";

// Starts a program by its bare name (looked up on PATH) with these arguments and the standard
// streams inherited, and waits for it with no time limit. Gives its exit code (128 + the signal
// number when a signal ended it), "program not found" when no such program is on PATH, or the
// system's text of another failure to start or wait.
Result<int> run_child_process(std::string_view program, const std::vector<std::string>& arguments);

}  // namespace framework
