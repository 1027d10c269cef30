#pragma once
void PrintMenu();
