#include "ded/ded_page_tables.h"

#include "base/table_join.h"

namespace kestrune {
namespace {

// Attributes: 1 (inverse) on the "_inv" twins of editable fields, on the asterisk markers around the field being
// edited, and on the item numbers of the LIST and MISC menus; 0 everywhere else. An item and its "_inv" twin share
// one position, so whichever the simulator exports decides how the field looks.

// The fields both radios show: scratchpad, preset and bandwidth. An item name stands once in a page, so the
// order of a page's entries does not matter.
constexpr DedEntry kRadioEntries[] = {
    {"Scratchpad", 2, 14, 0},
    {"Scratchpad_inv", 2, 14, 1},
    {"Asterisks on Scratchpad_lhs", 2, 13, 1},
    {"Asterisks on Scratchpad_rhs", 2, 20, 1},
    {"Preset Label", 3, 2, 0},
    {"Preset Number", 3, 7, 0},
    {"Preset Number_inv", 3, 7, 1},
    {"Asterisks on PresetChannel_lhs", 3, 6, 1},
    {"Asterisks on PresetChannel_rhs", 3, 9, 1},
    {"Preset Frequency", 4, 5, 0},
    {"Preset Frequency_inv", 4, 5, 1},
    {"Asterisks on PresetFrequency_lhs", 4, 4, 1},
    {"Asterisks on PresetFrequency_rhs", 4, 11, 1},
    {"Bandwidth", 4, 18, 0},
    {"Bandwidth_inv", 4, 18, 1},
    {"Asterisks on Band_lhs", 4, 17, 1},
    {"Asterisks on Band_rhs", 4, 20, 1},
};

// COM 1 radio: mode, receiver mode, active frequency and time-of-day label, with the radio fields.
constexpr DedEntry kCom1OwnEntries[] = {
    {"COM 1 Mode", 0, 5, 0},
    {"Receiver Mode", 0, 13, 0},
    {"Active Frequency or Channel", 1, 2, 0},
    {"TOD Label", 3, 17, 0},
};
constexpr auto kCom1Entries = JoinTables(kCom1OwnEntries, kRadioEntries);

// COM 2 radio: the receiver power status, no time-of-day label, and the active frequency under the item name the
// simulator exports for it ("...Channe"), with the radio fields.
constexpr DedEntry kCom2OwnEntries[] = {
    {"COM 2 Mode", 0, 8, 0},
    {"Receiver Power Status", 0, 13, 0},
    {"Active Frequency or Channe", 1, 2, 0},
};
constexpr auto kCom2Entries = JoinTables(kCom2OwnEntries, kRadioEntries);

// IFF: power, modes 1 to 3 with lockout and code, mode 4, MC and MS modes, mode scratchpad, events.
constexpr DedEntry kIffEntries[] = {
    {"IFF label", 0, 1, 0},
    {"IFF Power Status", 0, 5, 0},
    {"Mode label", 0, 12, 0},
    {"M1 Mode", 2, 0, 0},
    {"M2 Mode", 3, 0, 0},
    {"M3 Mode", 4, 0, 0},
    {"M1 Mode_inv", 2, 0, 1},
    {"M2 Mode_inv", 3, 0, 1},
    {"M3 Mode_inv", 4, 0, 1},
    {"M1 Lockout Status", 2, 3, 0},
    {"M2 Lockout Status", 3, 3, 0},
    {"M3 Lockout Status", 4, 3, 0},
    {"M1 Code", 2, 4, 0},
    {"M2 Code", 3, 4, 0},
    {"M3 Code", 4, 4, 0},
    {"M4 Mode", 2, 8, 0},
    {"M4 Mode_inv", 2, 8, 1},
    {"M4 Key", 2, 14, 0},
    {"M4 Monitoring", 4, 9, 0},
    {"M4 Monitoring Key", 4, 14, 0},
    {"MC Mode", 3, 9, 0},
    {"MC Mode_inv", 3, 9, 1},
    {"MC Code", 3, 12, 0},
    {"MC Key", 3, 14, 0},
    {"MS Mode", 4, 18, 0},
    {"MS Mode_inv", 4, 18, 1},
    {"MS Key", 4, 21, 0},
    {"Mode Asterisks_lhs", 1, 17, 1},
    {"Mode Asterisks_rhs", 1, 23, 1},
    {"Mode Scratchpad", 1, 18, 0},
    {"Mode Scratchpad_inv", 1, 18, 1},
    {"POS EVENT - Side", 2, 19, 0},
    {"POS EVENT - OF", 2, 20, 0},
    {"POS EVENT - Number", 2, 22, 0},
    {"TIM EVENT - Time", 3, 18, 0},
};

// INTG: modes 1 to 4 with decoupled status and code, IJAM and COUPLE, scratchpad.
constexpr DedEntry kIntgEntries[] = {
    {"INTG INTG label", 0, 13, 0},
    {"INTG INTG Mode", 0, 8, 0},
    {"INTG M1 Mode", 2, 0, 0},
    {"INTG M1 Mode_inv", 2, 0, 1},
    {"INTG M2 Mode", 3, 0, 0},
    {"INTG M2 Mode_inv", 3, 0, 1},
    {"INTG M3 Mode", 4, 0, 0},
    {"INTG M3 Mode_inv", 4, 0, 1},
    {"INTG M4 Mode", 2, 16, 0},
    {"INTG M4 Mode_inv", 2, 16, 1},
    {"INTG M1 Decoupled Status", 2, 3, 0},
    {"INTG M2 Decoupled Status", 3, 3, 0},
    {"INTG M3 Decoupled Status", 4, 3, 0},
    {"INTG M4 Decoupled Status", 2, 19, 0},
    {"INTG M1 Code", 2, 4, 0},
    {"INTG M2 Code", 3, 4, 0},
    {"INTG M3 Code", 4, 4, 0},
    {"INTG M4 Code", 2, 20, 0},
    {"INTG M4 Key", 2, 21, 0},
    {"INTG Asterisks_lhs", 4, 9, 1},
    {"INTG Asterisks_rhs", 4, 15, 1},
    {"INTG Scratchpad", 4, 10, 0},
    {"INTG Scratchpad_inv", 4, 10, 1},
    {"INTG IJAM Mode", 3, 15, 0},
    {"INTG IJAM Mode_inv", 3, 15, 1},
    {"INTG IJAM Key", 3, 20, 0},
    {"INTG COUPLE Mode", 4, 16, 0},
    {"INTG COUPLE Mode_inv", 4, 16, 1},
    {"INTG COUPLE Key", 4, 20, 0},
};

// DLNK network status; opens with the two title entries, as the title page does.
constexpr DedEntry kDlnkEntries[] = {
    {"TODO remove lbl", 1, 4, 0},
    {"TODO remove label", 3, 4, 0},
    {"NET STATUS lbl", 0, 5, 0},
    {"GPS TIME lbl", 1, 0, 0},
    {"GPS TIME status", 1, 9, 0},
    {"Asterisks on ETR_lhs", 1, 8, 1},
    {"Asterisks on ETR_rhs", 1, 12, 1},
    {"TIME lbl", 2, 4, 0},
    {"TIME value", 2, 9, 0},
    {"TIME value_inv", 2, 9, 1},
    {"Asterisks on TIME_lhs", 2, 8, 1},
    {"Asterisks on TIME_rhs", 2, 17, 1},
    {"NTR lbl", 3, 5, 0},
    {"NTR status", 3, 9, 0},
    {"Asterisks on NTR_lhs", 3, 8, 1},
    {"Asterisks on NTR_rhs", 3, 12, 1},
    {"SYNC lbl", 4, 4, 0},
    {"SYNC status", 4, 9, 0},
    {"Asterisks on SYNC_lhs", 4, 8, 1},
    {"Asterisks on SYNC_rhs", 4, 15, 1},
    {"P1 lbl", 4, 21, 0},
};

// LINK16: FC, MC and SC values, call sign, FL and XMT status.
constexpr DedEntry kLink16Entries[] = {
    {"LINK16 lbl", 0, 7, 0},
    {"FC lbl", 1, 3, 0},
    {"FC value", 1, 6, 0},
    {"FC value_inv", 1, 6, 1},
    {"Asterisks on FC_lhs", 1, 5, 1},
    {"Asterisks on FC_rhs", 1, 9, 1},
    {"MC lbl", 2, 3, 0},
    {"MC value", 2, 6, 0},
    {"MC value_inv", 2, 6, 1},
    {"Asterisks on MC_lhs", 2, 5, 1},
    {"Asterisks on MC_rhs", 2, 9, 1},
    {"SC lbl", 3, 3, 0},
    {"SC value", 3, 6, 0},
    {"SC value_inv", 3, 6, 1},
    {"Asterisks on SC_lhs", 3, 5, 1},
    {"Asterisks on SC_rhs", 3, 9, 1},
    {"CallSign Name char1", 1, 11, 0},
    {"CallSign Name char1_inv", 1, 11, 1},
    {"Asterisks on CS Name_lhs", 1, 10, 1},
    {"Asterisks on CS Name_rhs", 1, 13, 1},
    {"VCS IncDecSymbol", 1, 14, 0},
    {"CallSign Name char2", 1, 12, 0},
    {"CallSign Name char2_inv", 1, 12, 1},
    {"CallSign Number", 1, 16, 0},
    {"Asterisks on CS Number_lhs", 1, 15, 1},
    {"Asterisks on CS Number_rhs", 1, 18, 1},
    {"FL lbl", 2, 12, 0},
    {"FL status", 2, 16, 0},
    {"Asterisks on FL_lhs", 2, 15, 1},
    {"Asterisks on FL_rhs", 2, 19, 1},
    {"XMT lbl", 3, 11, 0},
    {"XMT status", 3, 16, 0},
    {"Asterisks on XMT_lhs", 3, 15, 1},
    {"Asterisks on XMT_rhs", 3, 20, 1},
    {"P2 lbl", 4, 21, 0},
};

// LINK16 STN: eight STN labels and values in two columns, and the own number.
constexpr DedEntry kLink16StnEntries[] = {
    {"LINK16 STN lbl", 0, 5, 0},
    {"STN id lbl1", 1, 0, 0},
    {"STN value1", 1, 3, 0},
    {"STN id lbl2", 2, 0, 0},
    {"STN value2", 2, 3, 0},
    {"STN id lbl3", 3, 0, 0},
    {"STN value3", 3, 3, 0},
    {"STN id lbl4", 4, 0, 0},
    {"STN value4", 4, 3, 0},
    {"STN id lbl5", 1, 9, 0},
    {"STN value5", 1, 12, 0},
    {"STN id lbl6", 2, 9, 0},
    {"STN value6", 2, 12, 0},
    {"STN id lbl7", 3, 9, 0},
    {"STN value7", 3, 12, 0},
    {"STN id lbl8", 4, 9, 0},
    {"STN value8", 4, 12, 0},
    {"OWN lbl", 1, 18, 0},
    {"NUM lbl", 2, 18, 0},
    {"Own num value", 2, 20, 0},
    {"P3 lbl", 4, 21, 0},
};

// Summary (CNI) page: UHF, VHF, IFF modes, steerpoint, system time and TACAN. The item that selects it,
// "UHF Mode Rotary_placeholder", is not drawn.
constexpr DedEntry kSummaryEntries[] = {
    {"UHF Mode Rotary", 0, 1, 0},
    {"Selected UHF Frequency", 0, 6, 0},
    {"UHF IncDecSymbol", 0, 5, 0},
    {"VHF Label", 2, 1, 0},
    {"Selected VHF Frequency", 2, 6, 0},
    {"VHF IncDecSymbol", 2, 5, 0},
    {"IFF Modes Label", 4, 1, 0},
    {"IFF Modes Enabled", 4, 2, 0},
    {"Active Mode 3 Code", 4, 9, 0},
    {"Steerpoint Use", 0, 14, 0},
    {"Selected Steerpoint", 0, 20, 0},
    {"WPT IncDecSymbol", 0, 19, 0},
    {"System Time", 2, 15, 0},
    {"TACAN Label", 4, 19, 0},
    {"TACAN Channel", 4, 20, 0},
    {"TACAN Band", 4, 23, 0},
};

// TILS: TACAN and ILS. The items that select it ("TILS Scratchpad_placeholder[_inv]") are not drawn.
constexpr DedEntry kTilsEntries[] = {
    {"TILS Scratchpad", 2, 8, 0},
    {"TILS Scratchpad_inv", 2, 8, 1},
    {"TILS Asterisks_lhs", 2, 7, 1},
    {"TILS Asterisks_rhs", 2, 14, 1},
    {"TCN Label", 0, 1, 0},
    {"TCN Mode", 0, 5, 0},
    {"TCN BIG OFF Label", 0, 5, 0},
    {"ILS Label", 0, 13, 0},
    {"ILS Mode", 0, 18, 0},
    {"ILS CMD STRG", 2, 15, 0},
    {"ILS FRQ Label", 3, 12, 0},
    {"ILS FRQ Scratchpad", 3, 17, 0},
    {"ILS FRQ Scratchpad_inv", 3, 17, 1},
    {"ILS FRQ Asterisks_lhs", 3, 16, 1},
    {"ILS FRQ Asterisks_rhs", 3, 23, 1},
    {"ILS CRS Label", 4, 12, 0},
    {"ILS CRS Scratchpad", 4, 17, 0},
    {"ILS CRS Scratchpad_inv", 4, 17, 1},
    {"ILS CRS Asterisks_lhs", 4, 16, 1},
    {"ILS CRS Asterisks_rhs", 4, 21, 1},
    {"TCN CHAN Label", 3, 0, 0},
    {"TCN CHAN Scratchpad", 3, 5, 0},
    {"TCN CHAN Scratchpad_inv", 3, 5, 1},
    {"TCN CHAN Asterisks_lhs", 3, 4, 1},
    {"TCN CHAN Asterisks_rhs", 3, 8, 1},
    {"TCN BAND Label", 4, 0, 0},
    {"TCN BAND XY", 4, 5, 0},
    {"TCN BAND Key", 4, 6, 0},
};

// LIST menu: twelve entries in three rows of four, each an inverse number followed by its name.
constexpr DedEntry kListEntries[] = {
    {"LIST Label", 0, 10, 0},
    {"List Item 1 Number", 1, 0, 1},
    {"List Item 1 Name", 1, 1, 0},
    {"List Item 2 Number", 1, 6, 1},
    {"List Item 2 Name", 1, 7, 0},
    {"List Item 3 Number", 1, 12, 1},
    {"List Item 3 Name", 1, 13, 0},
    {"List Item R Number", 1, 18, 1},
    {"List Item R Name", 1, 19, 0},
    {"List Item 4 Number", 2, 0, 1},
    {"List Item 4 Name", 2, 1, 0},
    {"List Item 5 Number", 2, 6, 1},
    {"List Item 5 Name", 2, 7, 0},
    {"List Item 6 Number", 2, 12, 1},
    {"List Item 6 Name", 2, 13, 0},
    {"List Item E Number", 2, 18, 1},
    {"List Item E Name", 2, 19, 0},
    {"List Item 7 Number", 3, 0, 1},
    {"List Item 7 Name", 3, 1, 0},
    {"List Item 8 Number", 3, 6, 1},
    {"List Item 8 Name", 3, 7, 0},
    {"List Item 9 Number", 3, 12, 1},
    {"List Item 9 Name", 3, 13, 0},
    {"List Item 0 Number", 3, 18, 1},
    {"List Item 0 Name", 3, 19, 0},
};

// Pages known only by their title: the title item and one more line.
constexpr DedEntry kTitleEntries[] = {
    {"TODO remove lbl", 1, 4, 0},
    {"TODO remove label", 3, 4, 0},
};

// BINGO: steerpoint, the SET scratchpad and the total.
constexpr DedEntry kBingoEntries[] = {
    {"BINGO label", 0, 9, 0},
    {"BINGO STPT Num", 0, 20, 0},
    {"BINGO IncDecSymbol", 0, 23, 0},
    {"SET label", 2, 6, 0},
    {"BINGO Asterisks_lhs", 2, 10, 1},
    {"BINGO Asterisks_rhs", 2, 19, 1},
    {"BINGO Scratchpad", 2, 11, 0},
    {"BINGO Scratchpad_inv", 2, 11, 1},
    {"TOTAL label", 3, 4, 0},
    {"TOTAL value", 3, 11, 0},
    {"TOTAL LBS label", 3, 16, 0},
};

// NAV status; opens with the two title entries, as the title page does.
constexpr DedEntry kNavEntries[] = {
    {"TODO remove lbl", 1, 4, 0},
    {"TODO remove label", 3, 4, 0},
    {"NAV Status lbl", 0, 7, 0},
    {"INS_SelectedSteerpoint", 0, 20, 0},
    {"INS_STPT_IncDecSymbol", 0, 23, 0},
    {"SYS ACCURACY label", 1, 3, 0},
    {"SYS ACCURACY value", 1, 14, 0},
    {"GPS ACCURACY label", 2, 3, 0},
    {"GPS ACCURACY value", 2, 14, 0},
    {"MSN DUR label", 3, 3, 0},
    {"Asterisks on Scratchpad_lhs", 3, 11, 1},
    {"Asterisks on Scratchpad_rhs", 3, 14, 1},
    {"Scratchpad", 3, 12, 0},
    {"Scratchpad_inv", 3, 12, 1},
    {"DAYS label", 3, 16, 0},
    {"Keys Msg", 4, 3, 0},
};

// MAN; opens with the two title entries, as the title page does.
constexpr DedEntry kManEntries[] = {
    {"TODO remove lbl", 1, 4, 0},
    {"TODO remove label", 3, 4, 0},
    {"MAN Label", 0, 10, 0},
    {"MAN STPT Num", 0, 20, 0},
    {"MAN IncDecSymbol", 0, 23, 0},
    {"WSPAN Label", 1, 6, 0},
    {"WSPAN DATA", 1, 13, 0},
    {"WSPAN Asteriscs_lhs", 1, 12, 1},
    {"WSPAN Asteriscs_rhs", 1, 18, 1},
    {"MBAL Label", 2, 10, 0},
    {"RNG Label", 3, 8, 0},
    {"RNG Data", 3, 11, 0},
    {"RNG FT", 3, 18, 0},
    {"TOF Label", 4, 8, 0},
    {"TOF Data", 4, 11, 0},
    {"TOF SEC", 4, 17, 0},
};

// INS alignment: steerpoint, align time and status, LAT, LNG, SALT, THDG and GS.
constexpr DedEntry kInsEntries[] = {
    {"INS_SelectedSteerpoint", 0, 20, 0},
    {"INS_STPT_IncDecSymbol", 0, 23, 0},
    {"INS_lbl", 0, 2, 0},
    {"INS_AlignTime", 0, 7, 0},
    {"INS_AlignSlash", 0, 11, 0},
    {"INS_AlignStatusCode", 0, 12, 0},
    {"INS_LAT_lbl", 1, 2, 0},
    {"INS_LAT_Scratchpad", 1, 7, 0},
    {"INS_LAT_Scratchpad_inv", 1, 7, 1},
    {"Asterisks_on_LAT_Scratchpad_lhs", 1, 6, 1},
    {"Asterisks_on_LAT_Scratchpad_rhs", 1, 17, 1},
    {"INS_LNG_lbl", 2, 2, 0},
    {"INS_LNG_Scratchpad", 2, 7, 0},
    {"INS_LNG_Scratchpad_inv", 2, 7, 1},
    {"Asterisks_on_LNG_Scratchpad_lhs", 2, 6, 1},
    {"Asterisks_on_LNG_Scratchpad_rhs", 2, 17, 1},
    {"INS_SALT_lbl", 3, 1, 0},
    {"INS_SALT_Scratchpad", 3, 8, 0},
    {"INS_SALT_Scratchpad_inv", 3, 8, 1},
    {"Asterisks_on_SALT_Scratchpad_lhs", 3, 7, 1},
    {"Asterisks_on_SALT_Scratchpad_rhs", 3, 15, 1},
    {"INS_THDG_lbl", 4, 1, 0},
    {"INS_THDG_value", 4, 7, 0},
    {"INS_THDG_Scratchpad", 4, 7, 0},
    {"INS_GS_lbl", 4, 16, 0},
    {"INS_GS_value", 4, 20, 0},
};

// CMDS: steerpoint, CH, FL, O1 and O2 scratchpads, FDBK, REQCTR and BINGO values.
constexpr DedEntry kCmdsEntries[] = {
    {"CMDS_BINGO_label", 0, 5, 0},
    {"Selected Steerpoint", 0, 19, 0},
    {"WPT IncDecSymbol", 0, 23, 0},
    {"CMDS_CH_lbl", 1, 2, 0},
    {"CMDS_CH_Scratchpad", 1, 7, 0},
    {"CMDS_CH_Scratchpad_inv", 1, 7, 1},
    {"CMDS_CH_Asterisks_lhs", 1, 6, 1},
    {"CMDS_CH_Asterisks_rhs", 1, 9, 1},
    {"CMDS_FL_lbl", 2, 2, 0},
    {"CMDS_FL_Scratchpad", 2, 7, 0},
    {"CMDS_FL_Scratchpad_inv", 2, 7, 1},
    {"CMDS_FL_Asterisks_lhs", 2, 6, 1},
    {"CMDS_FL_Asterisks_rhs", 2, 9, 1},
    {"CMDS_O1_lbl", 3, 2, 0},
    {"CMDS_O1_Scratchpad", 3, 7, 0},
    {"CMDS_O1_Scratchpad_inv", 3, 7, 1},
    {"CMDS_O1_Asterisks_lhs", 3, 6, 1},
    {"CMDS_O1_Asterisks_rhs", 3, 9, 1},
    {"CMDS_O2_lbl", 4, 2, 0},
    {"CMDS_O2_Scratchpad", 4, 7, 0},
    {"CMDS_O2_Scratchpad_inv", 4, 7, 1},
    {"CMDS_O2_Asterisks_lhs", 4, 6, 1},
    {"CMDS_O2_Asterisks_rhs", 4, 9, 1},
    {"CMDS_FDBK_lbl", 2, 11, 0},
    {"CMDS_FDBK_value", 2, 19, 0},
    {"CMDS_FDBK_Asterisks_lhs", 2, 18, 1},
    {"CMDS_FDBK_Asterisks_rhs", 2, 22, 1},
    {"CMDS_REQCTR_lbl", 3, 11, 0},
    {"CMDS_REQCTR_value", 3, 19, 0},
    {"CMDS_REQCTR_Asterisks_lhs", 3, 18, 1},
    {"CMDS_REQCTR_Asterisks_rhs", 3, 22, 1},
    {"CMDS_BINGO_lbl", 4, 11, 0},
    {"CMDS_BINGO_value", 4, 19, 0},
    {"CMDS_BINGO_Asterisks_lhs", 4, 18, 1},
    {"CMDS_BINGO_Asterisks_rhs", 4, 22, 1},
};

// Master mode between its two markers.
constexpr DedEntry kMasterModeEntries[] = {
    {"Master_mode_label", 0, 5, 0},
    {"Master_mode", 0, 11, 0},
    {"Master_mode_inv", 0, 11, 1},
    {"Master_mode_ast_lhs", 0, 10, 1},
    {"Master_mode_ast_rhs", 0, 14, 1},
};

// MISC menu: the LIST positions, listed column by column.
constexpr DedEntry kMiscEntries[] = {
    {"MISC Label", 0, 10, 0},
    {"Misc Item 1 Number", 1, 0, 1},
    {"Misc Item 1 Name", 1, 1, 0},
    {"Misc Item 4 Number", 2, 0, 1},
    {"Misc Item 4 Name", 2, 1, 0},
    {"Misc Item 7 Number", 3, 0, 1},
    {"Misc Item 7 Name", 3, 1, 0},
    {"Misc Item 2 Number", 1, 6, 1},
    {"Misc Item 2 Name", 1, 7, 0},
    {"Misc Item 5 Number", 2, 6, 1},
    {"Misc Item 5 Name", 2, 7, 0},
    {"Misc Item 8 Number", 3, 6, 1},
    {"Misc Item 8 Name", 3, 7, 0},
    {"Misc Item 3 Number", 1, 12, 1},
    {"Misc Item 3 Name", 1, 13, 0},
    {"Misc Item 6 Number", 2, 12, 1},
    {"Misc Item 6 Name", 2, 13, 0},
    {"Misc Item 9 Number", 3, 12, 1},
    {"Misc Item 9 Name", 3, 13, 0},
    {"Misc Item R Number", 1, 18, 1},
    {"Misc Item R Name", 1, 19, 0},
    {"Misc Item E Number", 2, 18, 1},
    {"Misc Item E Name", 2, 19, 0},
    {"Misc Item 0 Number", 3, 18, 1},
    {"Misc Item 0 Name", 3, 19, 0},
};

// MAGV: steerpoint, MAGV mode and scratchpad.
constexpr DedEntry kMagvEntries[] = {
    {"INS_SelectedSteerpoint", 0, 20, 0},
    {"INS_STPT_IncDecSymbol", 0, 23, 0},
    {"MAGV lbl", 0, 7, 0},
    {"MAGV Mode", 0, 13, 0},
    {"Asterisks_on_MAGV_Mode_lhs", 0, 12, 1},
    {"Asterisks_on_MAGV_Mode_rhs", 0, 17, 1},
    {"INS_MAGV_Scratchpad", 2, 9, 0},
    {"INS_MAGV_Scratchpad_inv", 2, 9, 1},
    {"Asterisks_on_MAGV_Scratchpad_lhs", 2, 8, 1},
    {"Asterisks_on_MAGV_Scratchpad_rhs", 2, 15, 1},
};

// LASR: TGP and LST codes.
constexpr DedEntry kLasrEntries[] = {
    {"LASR LABEL", 0, 11, 0},
    {"TGP CODE LABEL", 1, 1, 0},
    {"TGP CODE VALUE", 1, 13, 0},
    {"TGP CODE VALUE_inv", 1, 13, 1},
    {"TGP CODE Asteriscs_lhs", 1, 12, 1},
    {"TGP CODE Asteriscs_rhs", 1, 17, 1},
    {"LST CODE LABEL", 2, 1, 0},
    {"LST CODE VALUE", 2, 13, 0},
    {"LST CODE VALUE_inv", 2, 13, 1},
    {"LST CODE Asteriscs_lhs", 2, 12, 1},
    {"LST CODE Asteriscs_rhs", 2, 17, 1},
};

// ALOW: steerpoint, CARA ALOW and MSL FLOOR scratchpads.
constexpr DedEntry kAlowEntries[] = {
    {"ALOW label", 0, 10, 0},
    {"Selected Steerpoint", 0, 19, 0},
    {"WPT IncDecSymbol", 0, 23, 0},
    {"CARA ALOW label", 2, 3, 0},
    {"CARA ALOW Scratchpad", 2, 15, 0},
    {"CARA ALOW Scratchpad_inv", 2, 15, 1},
    {"CARA ALOW Asterisks_lhs", 2, 14, 1},
    {"CARA ALOW Asterisks_rhs", 2, 22, 1},
    {"MSL FLOOR label", 3, 3, 0},
    {"MSL FLOOR Scratchpad", 3, 15, 0},
    {"MSL FLOOR Scratchpad_inv", 3, 15, 1},
    {"MSL FLOOR Asterisks_lhs", 3, 14, 1},
    {"MSL FLOOR Asterisks_rhs", 3, 22, 1},
};

// STEERPOINT: number and sequence, latitude, longitude, elevation and time over steerpoint.
constexpr DedEntry kSteerpointEntries[] = {
    {"STEERPOINT LABEL", 0, 6, 0},
    {"STEERPOINT NUMBER", 0, 12, 0},
    {"STEERPOINT NUMBER_inv", 0, 12, 1},
    {"STEERPOINT IncDecSymbol", 0, 16, 0},
    {"STEERPOINT SEQUENCE", 0, 18, 0},
    {"STEERPOINT NUMBER Asteriscs_lhs", 0, 11, 1},
    {"STEERPOINT NUMBER Asteriscs_rhs", 0, 15, 1},
    {"STEERPOINT Latitude", 1, 3, 0},
    {"STEERPOINT Latitude Value", 1, 8, 0},
    {"STEERPOINT Latitude Value_inv", 1, 8, 1},
    {"STEERPOINT Latitude Asteriscs_lhs", 1, 7, 1},
    {"STEERPOINT Latitude Asteriscs_rhs", 1, 20, 1},
    {"STEERPOINT Longitude", 2, 3, 0},
    {"STEERPOINT Longitude Value", 2, 8, 0},
    {"STEERPOINT Longitude Value_inv", 2, 8, 1},
    {"STEERPOINT Longitude Asteriscs_lhs", 2, 7, 1},
    {"STEERPOINT Longitude Asteriscs_rhs", 2, 20, 1},
    {"STEERPOINT Elevation", 3, 2, 0},
    {"STEERPOINT Elevation Value", 3, 8, 0},
    {"STEERPOINT Elevation Value_inv", 3, 8, 1},
    {"STEERPOINT Elevation Asteriscs_lhs", 3, 7, 1},
    {"STEERPOINT Elevation Asteriscs_rhs", 3, 16, 1},
    {"STEERPOINT Time over current STP", 4, 3, 0},
    {"STEERPOINT TOS Value", 4, 8, 0},
    {"STEERPOINT TOS Value_inv", 4, 8, 1},
    {"STEERPOINT TOS Asteriscs_lhs", 4, 7, 1},
    {"STEERPOINT TOS Asteriscs_rhs", 4, 16, 1},
};
}  // namespace

const DedPage kDedCom1Page{"COM 1", kCom1Entries};
const DedPage kDedCom2Page{"COM 2", kCom2Entries};
const DedPage kDedIffPage{"IFF", kIffEntries};
const DedPage kDedIntgPage{"INTG", kIntgEntries};
const DedPage kDedDlnkPage{"DLNK", kDlnkEntries};
const DedPage kDedLink16Page{"LINK16", kLink16Entries};
const DedPage kDedLink16StnPage{"LINK16 STN", kLink16StnEntries};
const DedPage kDedSummaryPage{"Summary", kSummaryEntries};
const DedPage kDedTilsPage{"TILS", kTilsEntries};
const DedPage kDedListPage{"LIST", kListEntries};
const DedPage kDedTitlePage{"Title", kTitleEntries};
const DedPage kDedBingoPage{"BINGO", kBingoEntries};
const DedPage kDedNavPage{"NAV", kNavEntries};
const DedPage kDedManPage{"MAN", kManEntries};
const DedPage kDedInsPage{"INS", kInsEntries};
const DedPage kDedCmdsPage{"CMDS", kCmdsEntries};
const DedPage kDedMasterModePage{"Master mode", kMasterModeEntries};
const DedPage kDedMiscPage{"MISC", kMiscEntries};
const DedPage kDedMagvPage{"MAGV", kMagvEntries};
const DedPage kDedLasrPage{"LASR", kLasrEntries};
const DedPage kDedAlowPage{"ALOW", kAlowEntries};
const DedPage kDedSteerpointPage{"STEERPOINT", kSteerpointEntries};

namespace {

// The item that carries a page's title when the page has no item of its own to be known by.
constexpr std::string_view kTitleItem = "TODO remove lbl";

// Order matters: tests on the third item alone (INS, MAGV) decide before every later test, whatever the first
// item is.
const DedPageTest kPageTests[] = {
    {"COM 1 Mode", {}, {}, &kDedCom1Page},
    {"COM 2 Mode", {}, {}, &kDedCom2Page},
    {"IFF label", {}, {}, &kDedIffPage},
    {"LIST Label", {}, {}, &kDedListPage},
    {kTitleItem, "DEST DIR", {}, &kDedTitlePage},
    {"BINGO label", {}, {}, &kDedBingoPage},
    {kTitleItem, "VIP COMMON", {}, &kDedTitlePage},
    {"INTG INTG label", {}, {}, &kDedIntgPage},
    {"INS_SelectedSteerpoint", {}, "NAV Status lbl", &kDedNavPage},
    {kTitleItem, "NAV COMMON", {}, &kDedNavPage},
    {"MAN Label", "MAN", {}, &kDedManPage},
    {kTitleItem, "MAN", {}, &kDedManPage},
    {{}, {}, "INS_lbl", &kDedInsPage},
    {kTitleItem, "DLNK", {}, &kDedDlnkPage},
    {"NET STATUS lbl", {}, {}, &kDedDlnkPage},
    {"LINK16 lbl", {}, {}, &kDedLink16Page},
    {"LINK16 STN lbl", {}, {}, &kDedLink16StnPage},
    {"CMDS_BINGO_label", {}, {}, &kDedCmdsPage},
    {"Master_mode_label", {}, {}, &kDedMasterModePage},
    {kTitleItem, "VRP", {}, &kDedTitlePage},
    {"MISC Label", {}, {}, &kDedMiscPage},
    {kTitleItem, "CORR COMMON 1-5", {}, &kDedTitlePage},
    {{}, {}, "MAGV lbl", &kDedMagvPage},
    {kTitleItem, "OFP COMMON", {}, &kDedTitlePage},
    {kTitleItem, "INSM", {}, &kDedTitlePage},
    {"LASR LABEL", {}, {}, &kDedLasrPage},
    {kTitleItem, "GPS INIT 1", {}, &kDedTitlePage},
    {kTitleItem, "DRNG", {}, &kDedTitlePage},
    {kTitleItem, "BULLSEYE", {}, &kDedTitlePage},
    {kTitleItem, "HARM COMMON", {}, &kDedTitlePage},
    {"UHF Mode Rotary_placeholder", {}, {}, &kDedSummaryPage},
    {"TILS Scratchpad_placeholder", {}, {}, &kDedTilsPage},
    {"TILS Scratchpad_placeholder_inv", {}, {}, &kDedTilsPage},
    {"ALOW label", {}, {}, &kDedAlowPage},
    {"STEERPOINT LABEL", {}, {}, &kDedSteerpointPage},
    {kTitleItem, "CRUS COMMON", {}, &kDedTitlePage},
    {kTitleItem, "TIME", {}, &kDedTitlePage},
    {kTitleItem, "MARK", {}, &kDedTitlePage},
    {kTitleItem, "FIX", {}, &kDedTitlePage},
    {kTitleItem, "ACAL COMMON", {}, &kDedTitlePage},
};

const DedPage* const kPages[] = {
    &kDedCom1Page, &kDedCom2Page, &kDedIffPage, &kDedIntgPage, &kDedDlnkPage, &kDedLink16Page, &kDedLink16StnPage,
    &kDedSummaryPage, &kDedTilsPage, &kDedListPage, &kDedTitlePage, &kDedBingoPage, &kDedNavPage, &kDedManPage,
    &kDedInsPage, &kDedCmdsPage, &kDedMasterModePage, &kDedMiscPage, &kDedMagvPage, &kDedLasrPage, &kDedAlowPage,
    &kDedSteerpointPage,
};

}  // namespace

std::span<const DedPageTest> DedPageTests() { return kPageTests; }
std::span<const DedPage* const> DedPages() { return kPages; }

}  // namespace kestrune
