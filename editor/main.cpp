/*
 * Starts the editor and passes its result on as the exit code.
 */
#include "editor/shell/editor_main.h"

int main() { return EditorProgram(); }
