/*
 * Hands the main thread to the shell, which never gives it back.
 */
#include "src/lib/run.hpp"

int main() { quarlent::run(); }
