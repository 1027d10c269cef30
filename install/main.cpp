#include "install/installer.h"

int main() { return RunInstaller(); }
