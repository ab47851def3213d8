// The texts of the CRT console's dialogs (colours, key definitions, abilities): captions,
// messages and settings sections, shared by the models, the dialogs and the tests.
#pragma once

namespace navo::texts {

// Colours.
inline constexpr const char* kColorsCaption = "Colors";
inline constexpr const char* kColorsCaptionPrefix = "Color Scheme for CRT";
inline constexpr const char* kColorsSection = "ColorConfig";
inline constexpr const char* kClrFileKind = "CLR";
inline constexpr const char* kNotColorsFile = "File is NOT a Colors File";
inline constexpr const char* kNotColorsFileTitle = "Error Opening File";
inline constexpr const char* kColorsFileProblem = "Colors File Problem";
inline constexpr const char* kColorsReadTitle = "Error";
inline constexpr const char* kColorsWriteTitle = "Error Writing Colors File";

// Key definitions.
inline constexpr const char* kKeysCaption = "Key Definitions";
inline constexpr const char* kKeysSection = "CRToptions";
inline constexpr const char* kStringErrors = "Errors are shown in RED. Fix them or click CANCEL.";
inline constexpr const char* kStringErrorsTitle = "String Error";

// Abilities.
inline constexpr const char* kAbilitiesCaption = "CRT Abilities";
inline constexpr const char* kAbilitiesSection = "CRTabilities";
inline constexpr const char* kDefinitionErrors =
    "There are Errors on the Definitions Tab. They are Red. Fix them or click cancel.";
inline constexpr const char* kDefinitionErrorsTitle = "Definition Errors";
inline constexpr const char* kGotoExampleError = "Error";

}  // namespace navo::texts
