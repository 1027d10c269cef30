// cairo linked from its archive still refers to FreeType and fontconfig,
// for the system fonts that its own text would use; our pages use fonts of
// their own (user fonts), so that code is never reached. These stand in
// for the two libraries: a FreeType call fails (a non-zero error), a
// fontconfig call finds nothing (null, false or no match). krvexport then maps
// neither library, nor the ones they need, at start-up. Linked only with
// cairo's archive (CMakeLists.txt).
namespace {
constexpr int kFailed = 1;    // FreeType's errors are non-zero
constexpr int kNoMatch = 1;   // fontconfig's FcResultNoMatch
}  // namespace

extern "C" {

int FT_Bitmap_Convert() { return kFailed; }
int FT_Bitmap_Done() { return kFailed; }
void FT_Bitmap_New() {}
int FT_Done_Face() { return kFailed; }
int FT_Done_FreeType() { return kFailed; }
int FT_Done_MM_Var() { return kFailed; }
int FT_Get_First_Char() { return kFailed; }
int FT_Get_Glyph_Name() { return kFailed; }
int FT_Get_MM_Var() { return kFailed; }
int FT_Get_Next_Char() { return kFailed; }
int FT_Get_Var_Blend_Coordinates() { return kFailed; }
int FT_Get_Var_Design_Coordinates() { return kFailed; }
void* FT_Get_X11_Font_Format() { return nullptr; }
void FT_GlyphSlot_Embolden() {}
void FT_GlyphSlot_Oblique() {}
int FT_Init_FreeType() { return kFailed; }
int FT_Library_SetLcdFilter() { return kFailed; }
int FT_Load_Glyph() { return kFailed; }
int FT_Load_Sfnt_Table() { return kFailed; }
int FT_New_Face() { return kFailed; }
int FT_Outline_Decompose() { return kFailed; }
void FT_Outline_Get_CBox() {}
void FT_Outline_Transform() {}
void FT_Outline_Translate() {}
int FT_Render_Glyph() { return kFailed; }
int FT_Set_Char_Size() { return kFailed; }
void FT_Set_Transform() {}
int FT_Set_Var_Design_Coordinates() { return kFailed; }
void FT_Vector_Transform() {}
void* FcConfigGetCurrent() { return nullptr; }
int FcConfigSubstitute() { return 0; }
void FcDefaultSubstitute() {}
void* FcFontMatch() { return nullptr; }
int FcFreeTypeCharIndex() { return 0; }
int FcInitBringUptoDate() { return 0; }
int FcPatternAddBool() { return 0; }
int FcPatternAddDouble() { return 0; }
int FcPatternAddInteger() { return 0; }
int FcPatternAddString() { return 0; }
void* FcPatternCreate() { return nullptr; }
int FcPatternDel() { return 0; }
void FcPatternDestroy() {}
void* FcPatternDuplicate() { return nullptr; }
int FcPatternGet() { return kNoMatch; }
int FcPatternGetBool() { return kNoMatch; }
int FcPatternGetFTFace() { return kNoMatch; }
int FcPatternGetInteger() { return kNoMatch; }
int FcPatternGetString() { return kNoMatch; }

}  // extern "C"
