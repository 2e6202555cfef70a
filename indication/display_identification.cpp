#include "indication/display_identification.h"

#include <cstring>

namespace kestrune {
namespace {

std::vector<DisplaySignature> BuildDisplaySignatures() {
  return {
      {1, 1, "HUD", {"HUD_glass_lower", "HUD_glass_upper", "upper_left_reflection", "upper_right_reflection"}},
      {1, 2, "L-DDI", {"Background_Mask", "MENU_1__id:1", "CautionsAdvisoriesPlaceholder", "AdvisoriesPlaceholder",
                       "AdvisoriesLine", "Advisories_mask_open1", "Advisories_mask_open2", "CautionsPlaceholder"}},
      {1, 3, "R-DDI", {"Background_Mask", "MENU_1__id:1"}},
      {1, 4, "HSI", {"Background_Mask", "videoSignal_MPD", "MENU_1__id:1", "TACANStationIdentification",
                     "Track_and_North_Up_Root"}},
      {1, 5, "Engine Panel", {"txt_RPM_R", "txt_RPM_L", "txt_TEMP_R", "txt_TEMP_L"}},
      {1, 6, "UFC", {"UFC_MainDummy", "UFC_mask", "UFC_OptionDisplay1", "UFC_OptionCueing1"}},
      {3, 1, "MPCDL", {"MPCDL"}},
      {3, 3, "UFC", {"UFC_DISPLAY", "ufc_chnl_1_m", "ufc_chnl_2_m"}},
      {3, 4, "ODU", {"ODU_DISPLAY", "ODU_Option_1_Text", "ODU_Option_2_Text", "ODU_Option_3_Text",
                     "ODU_Option_4_Text"}},
      {3, 5, "UVHF", {"UVHF_DISPLAY", "uvhf_channel"}},
      {2, 1, "DDI", {"lower_left_corner", "Background", "2.lower_left_corner"}},
      {2, 3, "CDU", {"LowerLeftCornerCDU"}},
      {2, 4, "Clock", {"txtHours", "txtColon", "txtMinutes", "txtSeconds", "txtC"}},
      {2, 5, "HUD?", {"SymbologyBox", "total_field_of_view", "AltitudeWarnOrigin", "Depressible_Pipper",
                      "TISL_base_point"}},
      {2, 6, "Noise?", {"CenterOrigin", "2.CenterOrigin", "CentralPoint", "NoiseBar0", "NoiseBar1"}},
      {2, 7, "AAP?", {"txt_UP", "txt_DOWN1", "txt_DOWN2", "txt_DOWN3", "txt_DOWN4"}},
      {6, 1, "HUD", {"HUD_glass", "left_reflection", "right_reflection", "HUD_Boresight_Cross", "HUD_FPM_origin"}},
      {6, 4, "L-MFD", {"Background_Mask", "FCR_Antenna_Azimuth_Tics_Root"}},
      {6, 4, "L-MFD", {"Background_Mask", "Placeholder_TEST", "DCLT_Label_PB_id:1"}},
      {6, 4, "L-MFD", {"Background_Mask", "Placeholder_DTE", "DCLT_Label_PB_id:1"}},
      {6, 4, "L-MFD", {"Background_Mask", "HSDCenter"}},
      {6, 4, "L-MFD", {"Background_Mask", "SMS_INV_Pylon1_Lvl1", "SMS_INV_Pylon1_Lvl2"}},
      {6, 4, "L-MFD", {"Background_Mask", "FCR_OFF_Label"}},
      {6, 4, "L-MFD", {"Background_Mask", "Placeholder_WPN", "DCLT_Label_PB_id:1"}},
      {6, 4, "L-MFD", {"Background_Mask", "SMS_INV_Pylon4_Lvl1"}},
      {6, 4, "L-MFD", {"Background_Mask", "Placeholder_FLCS"}},
      {6, 5, "R-MFD", {"Background_Mask", "FCR_Antenna_Azimuth_Tics_Root"}},
      {6, 5, "R-MFD", {"Background_Mask", "Placeholder_TEST", "DCLT_Label_PB_id:1"}},
      {6, 5, "R-MFD", {"Background_Mask", "Placeholder_DTE", "DCLT_Label_PB_id:1"}},
      {6, 5, "R-MFD", {"Background_Mask", "HSDCenter"}},
      {6, 5, "R-MFD", {"Background_Mask", "SMS_INV_Pylon1_Lvl1", "SMS_INV_Pylon1_Lvl2"}},
      {6, 5, "R-MFD", {"Background_Mask", "FCR_OFF_Label"}},
      {6, 5, "R-MFD", {"Background_Mask", "Placeholder_WPN", "DCLT_Label_PB_id:1"}},
      {6, 5, "R-MFD", {"Background_Mask", "SMS_INV_Pylon4_Lvl1"}},
      {6, 5, "R-MFD", {"Background_Mask", "Placeholder_FLCS"}},
      {6, 6, "UHF", {"UHF Mode Rotary_placeholder"}},
      {4, 1, "1", {"total_field_of_view", "hardware_glass_base"}},
      {4, 2, "2", {"fr"}},
      {4, 3, "3", {"ABRIS_workspace_common", "hud_only"}},
      {4, 4, "4", {"frame", "txt_1", "txt_2"}},
  };
}

// True when every node name, over the shorter of the two sequences, is a leading part of the element name at the
// same position.
bool Matches(const DisplaySignature& signature, const IndicationNode* node) {
  for (const char* element : signature.elementNames) {
    if (node == nullptr) return true;
    size_t elementLength = std::strlen(element);
    if (node->name.size() > elementLength) return false;
    if (std::memcmp(node->name.data(), element, node->name.size()) != 0) return false;
    node = node->next;
  }
  return true;
}

}  // namespace

const char* PlaneTypeName(int32_t plane) {
  switch (plane) {
    case 1: return "F/A18C Hornet";
    case 2: return "A10-C Warthog";
    case 3: return "AV88 Harrier";
    case 4: return "KA50 Black Shark";
    case 5: return "M2000C Mirage";
    case 6: return "F/16C Viper";
    case 7: return "F/16C Viper for BMS";
    default: return "Unknown";
  }
}

bool IsKnownPlane(int64_t plane) { return plane >= PlaneType::FA18C && plane <= PlaneType::F16CBms; }

const char* PlaneTypeName(int64_t plane) {
  return PlaneTypeName(IsKnownPlane(plane) ? static_cast<int32_t>(plane) : int32_t{PlaneType::None});
}

const std::vector<DisplaySignature>& DisplaySignatures() {
  static const std::vector<DisplaySignature> signatures = BuildDisplaySignatures();
  return signatures;
}

int32_t IdentifyDisplay(const IndicationNode* list, int32_t device) {
  if (list == nullptr) return 0;
  for (const DisplaySignature& signature : DisplaySignatures()) {
    if (signature.device != device) continue;
    if (Matches(signature, list)) return signature.planeType;
  }
  return 0;
}

}  // namespace kestrune
