/*
 * Hands control to the shell's run, which never returns here.
 */
#include "lib/shell.hpp"

int main() {
    vv::shell::run();
}
