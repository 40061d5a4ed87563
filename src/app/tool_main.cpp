/*
 * Passes the command line to toolMain and returns its result as exit code.
 */
#include "app/tool/tool.hpp"

int main(int argc, char** argv) { return ff::toolMain(argc, argv); }
