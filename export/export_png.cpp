// PNG: the editor's screen after a load, from the framebuffer through the
// colour registers.
#include "editor/render/schematic_drawing.h"
#include "export/export_internal.h"
#include "platform/graphics/graphics.h"

// The framebuffer holds palette indices, so the drawing is made first and colours are looked up
// after it.
int ExportPng(const ExportRequest& request, std::vector<uint8_t>& output, std::string& message) {
  PrepareExportScreen();
  DrawSchematic();
  uint8_t palette[16][3];
  for (int i = 0; i < 16; ++i) VisibleColour(i, palette[i]);
  // Paper changes ink and drawing area alone; the other fourteen entries keep the screen's
  // colours.
  if (request.paper) ExportInkAndBackground(true, palette[15], palette[12]);
  // Rows 0 to 30, the command bar, are left out.
  const int top = request.sheet ? 31 : 0;
  std::string error;
  if (!EncodeFramebufferPng(0, top, kScreenWidth, kScreenHeight - top, request.scale, palette, output, error)) {
    message = "cannot make the picture: " + error;
    return kExportCannotWrite;
  }
  return kExportOk;
}
