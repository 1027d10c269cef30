// Inside export/ only: the pieces the formats share.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "export/export.h"

// The screen as the editor shows it before it draws a loaded drawing: the
// colour roles from the library's kirv.cfg, the command bar with the
// readout where the start-up puts it, the drawing area empty. The pointer
// is not drawn. DrawSchematic then draws the drawing as a load does.
void PrepareExportScreen();
// The RGB of the drawing's ink (palette index 15) and of the drawing area
// (12) as they show now, or black on white for paper.
void ExportInkAndBackground(bool paper, uint8_t ink[3], uint8_t background[3]);

int ExportPng(const ExportRequest& request, std::vector<uint8_t>& output, std::string& message);
int ExportVector(const std::string& title, const ExportRequest& request, std::vector<uint8_t>& output,
                 std::string& message);
// The print job's bytes for the drawing; with `printed`, its page rendered.
int ExportPcl(const std::string& name, const ExportRequest& request, std::vector<uint8_t>& output,
              std::string& message);
