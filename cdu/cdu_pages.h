#pragma once
// Every CDU page layout, one constant table each (57 layouts for 55 titles).
//
// How the tables are organised: each layout below is defined in exactly one pages_*.cpp file of this folder, the
// file of its group of pages. A layout whose table is not written yet is defined as kCduLayoutPending; the
// dispatcher then treats its title as unknown (result 0). Writing a page means replacing that one definition in
// its pages_*.cpp file by a real table (see cdu_layout.h for the vocabulary and pages_waypoint.cpp for an
// example); neither the dispatcher nor the engine changes. The title table in cdu_renderer.cpp already refers to
// every layout here, and AllCduPageLayouts() lists them, so the table probe test covers a new table by itself.
#include <span>
#include <string_view>

#include "cdu/cdu_layout.h"

namespace kestrune {

// pages_wind.cpp: WIND and WNDEDIT, page 1 and page 2 each
extern const CduPageLayout kCduLayoutWIND1;
extern const CduPageLayout kCduLayoutWIND2;
extern const CduPageLayout kCduLayoutWNDEDIT1;
extern const CduPageLayout kCduLayoutWNDEDIT2;
// pages_waypoint.cpp: waypoint pages
extern const CduPageLayout kCduLayoutWAYPT;
extern const CduPageLayout kCduLayoutWPTATT;
// pages_flight_plan.cpp: flight-plan pages
extern const CduPageLayout kCduLayoutFPBUILD;
extern const CduPageLayout kCduLayoutFPMENU;
extern const CduPageLayout kCduLayoutOFFSET;
extern const CduPageLayout kCduLayoutFROM;
extern const CduPageLayout kCduLayoutANCHOR;
// pages_waypoint_menu.cpp: waypoint-menu pages
extern const CduPageLayout kCduLayoutWPMENU;
extern const CduPageLayout kCduLayoutFLDINFO;
extern const CduPageLayout kCduLayoutDIVERT;
extern const CduPageLayout kCduLayoutOPTIONS;
extern const CduPageLayout kCduLayoutPOSINFO;
// pages_nav_info.cpp: navigation information pages
extern const CduPageLayout kCduLayoutSTRINFO;
extern const CduPageLayout kCduLayoutWPINFO;
extern const CduPageLayout kCduLayoutATTRIB;
extern const CduPageLayout kCduLayoutNAV;
// pages_maintenance.cpp: maintenance pages
extern const CduPageLayout kCduLayoutMXLOG;
extern const CduPageLayout kCduLayoutOFPID1;
extern const CduPageLayout kCduLayoutOFPID2;
extern const CduPageLayout kCduLayoutCDUTEST1;
extern const CduPageLayout kCduLayoutCDUTEST2;
extern const CduPageLayout kCduLayoutBBCTL;
// pages_test.cpp: test pages
extern const CduPageLayout kCduLayoutEGITEST;
extern const CduPageLayout kCduLayoutLRUTEST;
extern const CduPageLayout kCduLayoutCADC;
// pages_data_transfer.cpp: data-transfer pages
extern const CduPageLayout kCduLayoutDTSSTAT;
extern const CduPageLayout kCduLayoutDTSDNLD;
extern const CduPageLayout kCduLayoutDTSUPLD;
extern const CduPageLayout kCduLayoutDTS;
extern const CduPageLayout kCduLayoutRESET;
extern const CduPageLayout kCduLayoutREINIT;
extern const CduPageLayout kCduLayoutDTSAS;
// pages_gps_time.cpp: GPS key and time pages
extern const CduPageLayout kCduLayoutGPSKEYS;
extern const CduPageLayout kCduLayoutTIME;
// pages_gps_test.cpp: GPS test pages and the second GPS status page (title item `pName`)
extern const CduPageLayout kCduLayoutGPSBIT1;
extern const CduPageLayout kCduLayoutGPSBIT2;
extern const CduPageLayout kCduLayoutGPSBIT3;
extern const CduPageLayout kCduLayoutGPSBIT4;
extern const CduPageLayout kCduLayoutGPSBIT5;
extern const CduPageLayout kCduLayoutGPSSTAT2;
// pages_gps_position.cpp: GPS, position and alignment pages
extern const CduPageLayout kCduLayoutGPSSTAT1;
extern const CduPageLayout kCduLayoutGPS;
extern const CduPageLayout kCduLayoutPOS;
extern const CduPageLayout kCduLayoutUPDATE;
extern const CduPageLayout kCduLayoutALTALGN;
extern const CduPageLayout kCduLayoutALIGN;
// pages_ins_system.cpp: INS, EGI and system pages
extern const CduPageLayout kCduLayoutINS;
extern const CduPageLayout kCduLayoutINSSTAT;
extern const CduPageLayout kCduLayoutHARS;
extern const CduPageLayout kCduLayoutLASTE;
extern const CduPageLayout kCduLayoutEGI;
extern const CduPageLayout kCduLayoutSTARTUPBIT;
extern const CduPageLayout kCduLayoutSYS;

// One of the 57 layouts, with the title that selects it and, for the wind pages, the PAGE_NUM that does.
struct CduLayoutRef {
  std::string_view title;
  int pageNum;  // 1 or 2 for the WIND and WNDEDIT layouts, 0 for the others
  const CduPageLayout* layout;
};

// All 57 layouts, in the dispatcher's title order.
std::span<const CduLayoutRef> AllCduPageLayouts();

}  // namespace kestrune
