// The "Print" button's menu: print the drawing, download the soft font,
// print the symbol catalogue, cancel.
#pragma once

void PrintMenu();
// Sends "cour07f0.sfl" (at most 25000 bytes) as the permanent soft font 1060.
void DownloadSoftFont();
