/*
 * Hands the process arguments to ff::gameMain and returns its exit code.
 */
#include "app/game_app.hpp"

int main(int argc, char** argv) { return ff::gameMain(argc, argv); }
