# ztr_add_plugin(NAME SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir])
#
# A plug-in library on the current SDK: a MODULE named NAME.so (no "lib" prefix) in
# ${ZTR_PLUGIN_DIR} (or OUTPUT_DIRECTORY), linked with ZtrSDK and LIBS. Every symbol is hidden
# except the SDK's plug-in export set, which the SDK defines in an object file of its own that
# nothing else refers to: asking the linker for DllGetClassObject takes that object (with all
# fifteen exports) into the library. The library defines g_szLibName itself
# (zontara/sdk/server_state.h).
function(ztr_add_plugin name)
  cmake_parse_arguments(P "" "OUTPUT_DIRECTORY" "SOURCES;LIBS" ${ARGN})
  if(NOT P_OUTPUT_DIRECTORY)
    set(P_OUTPUT_DIRECTORY ${ZTR_PLUGIN_DIR})
  endif()
  add_library(${name} MODULE ${P_SOURCES})
  target_link_libraries(${name} PRIVATE ZtrSDK ${P_LIBS})
  target_link_options(${name} PRIVATE "LINKER:--undefined=DllGetClassObject")
  if(ZTR_SANITIZE STREQUAL "")
    # A symbol the library forgot to define (g_szLibName, say) fails the build, not the dlopen.
    # Sanitizer builds leave the runtime's symbols to the program, so they cannot check this.
    target_link_options(${name} PRIVATE "LINKER:--no-undefined")
  endif()
  set_target_properties(${name} PROPERTIES
    PREFIX ""
    LIBRARY_OUTPUT_DIRECTORY ${P_OUTPUT_DIRECTORY}
    C_VISIBILITY_PRESET hidden
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  if(P_OUTPUT_DIRECTORY STREQUAL ZTR_PLUGIN_DIR)
    ztr_note_installed_plugin(${name})
  endif()
endfunction()
