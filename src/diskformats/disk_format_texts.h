#pragma once
// The texts of the drive properties dialog, the disk format files, the IMD import and
// the new disk image dialog: captions, list entries, rule texts and messages, word for
// word as the windows show them.

#include <array>
#include <string_view>

namespace navo::format_texts {

inline constexpr std::string_view kCrLf = "\r\n";

// ---- Drive properties dialog --------------------------------------------------------
inline constexpr std::string_view kDrivePropsCaption = "Drives Properties";
inline constexpr std::string_view kNewImageCaptionSuffix = " - New Disk Image";
inline constexpr std::string_view kNewImageNote =
    "Calculate the size of the new disk image or set IMD file specifications";
inline constexpr std::string_view kErrorInInput = "Error in Input";
inline constexpr std::string_view kFormatNameError = "Error";
inline constexpr std::string_view kLogSecSizeDesignText = "CPM's Physical Sector";

inline constexpr std::array<std::string_view, 13> kDiskKinds = {
    "Don't Care", "Hard Drive", "8 Inch",  "5 Inch",   "3 Inch",  "125khz", "250khz",
    "300khz",     "500khz",     "1000khz", "2000khz", "CustomA", "CustomB",
};
inline constexpr std::array<std::string_view, 3> kDensities = {"Don't Care", "Single", "Double"};
inline constexpr std::array<std::string_view, 2> kZoneModels = {"Homogeneous", "Heterogeneous"};
inline constexpr std::array<std::string_view, 3> kTrackOrders = {"0,1,2,3,4...78,79", "0,79,1,78...39,40",
                                                                 "0,40,1,41...39,79"};
inline constexpr std::array<std::string_view, 8> kSectorSizes = {"128",  "256",  "512",  "1024",
                                                                 "2048", "4096", "8192", "16384"};

// Rule texts of the checked fields. A text that ends in "<= " is followed by the limit.
inline constexpr std::string_view kRuleDiskSize = "0 < Calculated Disk Size < 2G";
inline constexpr std::string_view kRuleHeads = "1 <= Heads <= 256";
inline constexpr std::string_view kRuleCylinders = "1 <= Cylinders <= ";
inline constexpr std::string_view kRuleSpt = "1 <= Sectors Per Track <= ";
inline constexpr std::string_view kRuleSptMod = "SPT must be MOD Physical sector size / Logical";
inline constexpr std::string_view kRuleSpt0 = "0 <= SPT Track 0 <= ";
inline constexpr std::string_view kRuleSpt0Mod = "SPT0 must be MOD Physical sector size / Logical";
inline constexpr std::string_view kRuleSptSys = "0 <= SPT System Track <= ";
inline constexpr std::string_view kRuleSptSysMod = "SPsysT must be MOD Physical sector size / Logical";
inline constexpr std::string_view kRuleTrack0 = "0 <= Number of Track 0 <= (Cylinders * Heads)-SystemTracks";
inline constexpr std::string_view kRuleSystemTrack = "0 <= Number of System Track <= (Cylinders * Heads)-Track0";
inline constexpr std::string_view kRuleLogSize = "0< Sector Size >= 16384";
inline constexpr std::string_view kRuleLogSizeT0 = "0< Sector Size T0 >= 16384";
inline constexpr std::string_view kRuleLogSizeSys = "0< Sector Size SYS >= 16384";
inline constexpr std::string_view kRulePhyGeLog = "Physical Sector Size must be >= Logical Sector Size";
inline constexpr std::string_view kRulePhyRange = "0< Physical Sector Size >= 16384";
inline constexpr std::string_view kRulePhyGeLogT0 = "Physical Sector Size T0 must be >= Logical Sector Size";
inline constexpr std::string_view kRulePhyRangeT0 = "0< Physical Sector Size T0 >= 16384";
inline constexpr std::string_view kRulePhyGeLogSys = "Physical Sector Size SYS must be >= Logical Sector Size";
inline constexpr std::string_view kRulePhyRangeSys = "0< Physical Sector Size SYS >= 16384";
inline constexpr std::string_view kRulePhyModulo = "Physical size must be modulo logical size";
inline constexpr std::string_view kRuleDiskPre = "Disk preamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleDiskPost = "Disk postamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleSectorPre = "Sector preamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleSectorPost = "Sector postamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleSectorPreT0 = "Track 0,Sector preamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleSectorPostT0 = "Track 0, Sector postamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleSectorPreSys =
    "System Track, Sector preamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleSectorPostSys =
    "System Track,Sector postamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleTrackPre = "Track preamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleTrackPost = "Track postamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleTrackPreT0 = "Track 0 preamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleTrackPostT0 = "Track 0 postamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleTrackPreSys = "System Track preamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleTrackPostSys = "System Track postamble must be decimal(and reasonable)";
inline constexpr std::string_view kRuleBootSector = "1 <= Boot Sector <= SPT of Track 0";
inline constexpr std::string_view kRuleBootLength = "1 <= Boot Sector + Boot Length <= SPT of Track 0";
inline constexpr std::string_view kRuleBootLoad = "0 <= Boot Load Address <= 0xffff (65535)";
inline constexpr std::string_view kRuleBootBank = "1 <= Boot Bank <= 0xf (15)";
inline constexpr std::string_view kRuleBootExec = "0 <= Boot Execute Address <= 0xffff (65535)";

// ---- Disk format files --------------------------------------------------------------
inline constexpr std::string_view kNotFormatFile = "File is NOT a Disk Format File";
inline constexpr std::string_view kErrorReadingFile = "Error Reading File";
inline constexpr std::string_view kMayBeCorrupt = "Disk Format file may be corrupt because";
inline constexpr std::string_view kTitleError = "Error";

// ---- Format from an IMD image --------------------------------------------------------
inline constexpr std::string_view kSetByImd = "Set by IMD file";
inline constexpr std::string_view kMoreThanThreeAreas = "Set up first three areas of IMD file";
inline constexpr std::string_view kMoreThanThreeAreasTitle = "Disk defines more than 3 areas";

// ---- New disk image dialog -------------------------------------------------------------
inline constexpr std::string_view kNewDiskCaption = "Create New Disk";
inline constexpr std::string_view kDefaultDiskSize = "1440k";
inline constexpr std::string_view kDefaultFillByte = "0xE5";
inline constexpr std::string_view kBadDiskSize = "Bad Disk Size Value";
inline constexpr std::string_view kBadFillByte = "Bad Fill Byte Value";
inline constexpr std::string_view kRawWriteErrorTitle = "File Error creating Disk Image";
inline constexpr std::string_view kImdWriteErrorTitle = "File Error creating IMD Image";

// Template rules of an IMD image, in the order they are tested.
inline constexpr std::string_view kImdCylinders = "Cylinders MUST be < 256";
inline constexpr std::string_view kImdHeads = "Heads MUST be 1 or 2";
inline constexpr std::string_view kImdTotalTracks = "Total Tracks Must be < Cylinders * Heads";
inline constexpr std::string_view kImdNegativeTracks = "Track 0 and System Track counts MUST NOT be negative";

// The rules of one zone; the track-0 and system zones carry their own words.
struct ImdZoneTexts {
    std::string_view Spt;
    std::string_view SectorSize;
    std::string_view SizeCode;
    std::string_view LogicalSize;
    std::string_view SectorCount;
    std::string_view Clock;
    std::string_view Density;
};
inline constexpr ImdZoneTexts kImdTrack0Texts = {
    "SPT for T0 tracks Must be < 256",
    "Sector size for T0 Must be < 8k",
    "Sector size for T0 MUST be 128, 256, 512, 1024, 2048, 4096 or 8192",
    "Sector size for T0 MUST be 1 to the physical sector size",
    "Physical sectors per T0 track MUST be 1 to 255",
    "Clock for T0 tracks MUST be 250, 300, or 500",
    "Density for T0 tracks MUST be Single or Double",
};
inline constexpr ImdZoneTexts kImdSystemTexts = {
    "SPT for SYS tracks Must be < 256",
    "Sector size for SYS Must be < 8k",
    "Sector size for SYS MUST be 128, 256, 512, 1024, 2048, 4096 or 8192",
    "Sector size for SYS MUST be 1 to the physical sector size",
    "Physical sectors per SYS track MUST be 1 to 255",
    "Clock for SYS tracks MUST be 250, 300, or 500",
    "Density for SYS tracks MUST be Single or Double",
};
inline constexpr ImdZoneTexts kImdDataTexts = {
    "SPT Must be < 256",
    "Sector size Must be < 8k",
    "Sector size MUST be 128, 256, 512, 1024, 2048, 4096 or 8192",
    "Sector size MUST be 1 to the physical sector size",
    "Physical sectors per track MUST be 1 to 255",
    "Clock MUST be 250, 300, or 500",
    "Density MUST be Single or Double",
};

inline constexpr std::string_view kImdHeaderStart = "IMD Created by Navo Version ";

}  // namespace navo::format_texts
