// TEMPORARY: definitions the shell links against until the files module
// lands. Delete each one as its real implementation arrives.
#include "editor/files/colour_editor.h"
#include "editor/files/file_chooser.h"
#include "editor/files/help_viewer.h"
#include "editor/files/schematic_file.h"

ShortString<255> SchematicName = "None";
ShortString<79> currentPath;
void FileMenu() {}
void QuitMenu() {}
void HelpViewer() {}
void ColourEditor() {}
