/*
 * Builds an argument vector, spawns the program with the current environment, then blocks until it
 * ends and turns its wait status into one number.
 */
#include "framework/core/child_process.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace framework {

Result<int> run_child_process(std::string_view program, const std::vector<std::string>& arguments) {
    std::vector<std::string> texts;
    texts.emplace_back(program);
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // Pointers are taken only after texts is complete, because growing it could move the strings.
    for (auto& text : texts) argv.push_back(text.data());
    argv.push_back(nullptr);

    pid_t child = 0;
    int started = posix_spawnp(&child, texts.front().c_str(), nullptr, nullptr, argv.data(), environ);
    // posix_spawnp returns the error number itself.
    if (started == ENOENT) return fail(std::string(program_not_found_text));
    if (started != 0) return fail(std::strerror(started));

    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
        // An interrupted wait is simply retried.
        if (errno != EINTR) return fail(std::strerror(errno));
    }
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

}  // namespace framework
