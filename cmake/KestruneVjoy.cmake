# The vJoy driver's libraries are not part of the repository. Point this at a folder holding the 64-bit
# vJoyInterface.dll and vJoyInstall.dll to carry them; otherwise the stand-ins of tools/vjoystub are carried,
# which report the driver as not enabled.
set(KESTRUNE_VJOY_DIR "" CACHE PATH "Folder with the vJoy driver's vJoyInterface.dll and vJoyInstall.dll")
# Where tools/vjoystub puts the stand-ins (plain paths, so that resources are rebuilt when they change).
set(KESTRUNE_VJOYSTUB_DIR "${CMAKE_BINARY_DIR}/tools/vjoystub" CACHE INTERNAL "")

# kestrune_embed_vjoy(<target> [STAND_IN])
# Carries the two libraries in <target> as RCDATA 129 (vJoyInterface.dll) and 133 (vJoyInstall.dll), where
# CvJoyInterface finds them. STAND_IN always takes the stand-ins (tests). Windows build only.
function(kestrune_embed_vjoy target)
  cmake_parse_arguments(ARG "STAND_IN" "" "" ${ARGN})
  if(NOT KESTRUNE_WIN32)
    return()
  endif()
  set(dir "${KESTRUNE_VJOY_DIR}")
  if(NOT ARG_STAND_IN AND dir AND EXISTS "${dir}/vJoyInterface.dll" AND EXISTS "${dir}/vJoyInstall.dll")
    set(interface "${dir}/vJoyInterface.dll")
    set(install "${dir}/vJoyInstall.dll")
  else()
    if(dir AND NOT ARG_STAND_IN)
      message(WARNING "KESTRUNE_VJOY_DIR=${dir} lacks vJoyInterface.dll or vJoyInstall.dll; carrying the stand-ins")
    endif()
    set(interface "${KESTRUNE_VJOYSTUB_DIR}/vJoyInterface.dll")
    set(install "${KESTRUNE_VJOYSTUB_DIR}/vJoyInstall.dll")
    add_dependencies(${target} vjoystub_interface vjoystub_install)
  endif()
  set(rc "${CMAKE_CURRENT_BINARY_DIR}/${target}_vjoy.rc")
  file(GENERATE OUTPUT "${rc}" CONTENT "129 RCDATA \"${interface}\"\n133 RCDATA \"${install}\"\n")
  target_sources(${target} PRIVATE "${rc}")
  set_source_files_properties("${rc}" PROPERTIES OBJECT_DEPENDS "${interface};${install}")
endfunction()
