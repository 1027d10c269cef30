/*
 * Hands the command line to ExportProgram and returns its exit code.
 */
#include "export/export.h"

int main(int argc, char** argv) { return ExportProgram(argc, argv); }
