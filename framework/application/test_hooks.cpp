/*
 * Holds one process-wide set of test switches, default-made on first use and replaced as a whole.
 */
#include "framework/application/test_hooks.hpp"

namespace framework {

namespace {
TestHooks& hooks() {
    static TestHooks instance;
    return instance;
}
}  // namespace

void set_test_hooks(TestHooks value) { hooks() = std::move(value); }
const TestHooks& test_hooks() { return hooks(); }

}  // namespace framework
