# ztr_add_plugin(NAME SOURCES ... [LIBS ...] [OUTPUT_DIRECTORY dir] [ICONS dir])
#
# A plug-in library on the current SDK: a MODULE named NAME.so (no "lib" prefix) in
# ${ZTR_PLUGIN_DIR} (or OUTPUT_DIRECTORY), linked with ZtrSDK and LIBS. Every symbol is hidden
# except the SDK's plug-in export set, which the SDK defines in an object file of its own that
# nothing else refers to: asking the linker for DllGetClassObject takes that object (with all
# fifteen exports) into the library. The library defines g_szLibName itself
# (zontara/sdk/server_state.h).
#
# ICONS names the library's icon folder: every icon of its icon_table.py is drawn by the build and
# becomes the Qt resource ":/NAME/icons/<id>", registered when the library loads, so a new icon is
# a new line of the table and nothing else.
function(ztr_add_plugin name)
  cmake_parse_arguments(P "" "OUTPUT_DIRECTORY;ICONS" "SOURCES;LIBS" ${ARGN})
  if(NOT P_OUTPUT_DIRECTORY)
    set(P_OUTPUT_DIRECTORY ${ZTR_PLUGIN_DIR})
  endif()
  if(P_ICONS)
    ztr_icon_resources(${name} ${P_ICONS} icon_sources)
    list(APPEND P_SOURCES ${icon_sources})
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

# ztr_icon_resources(NAME DIR OUT_VAR): draws the icons of DIR/icon_table.py into the build tree
# (scripts/draw_icons.py) and compiles them into a Qt resource under the prefix "/NAME/icons", each
# <id>.png with the alias <id>; OUT_VAR receives the sources to build. The icon ids are read from
# the table at configure time, and the build draws the files again whenever the table or the
# drawing changes.
function(ztr_icon_resources name dir out_var)
  find_package(Qt6 REQUIRED COMPONENTS Core)
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_filename_component(dir ${dir} ABSOLUTE)
  set(table ${dir}/icon_table.py)
  set(drawer ${PROJECT_SOURCE_DIR}/scripts/draw_icons.py)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${table} ${drawer})
  execute_process(COMMAND ${Python3_EXECUTABLE} ${drawer} --list ${table}
    OUTPUT_VARIABLE ids RESULT_VARIABLE listed ERROR_VARIABLE error)
  if(NOT listed EQUAL 0)
    message(FATAL_ERROR "Cannot read the icon table ${table}: ${error}")
  endif()
  string(REGEX MATCHALL "[0-9]+" ids "${ids}")
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/${name}_icons)
  set(icons "")
  set(qrc "<!DOCTYPE RCC>\n<RCC version=\"1.0\">\n<qresource prefix=\"/${name}/icons\">\n")
  foreach(id ${ids})
    list(APPEND icons ${out_dir}/${id}.png)
    string(APPEND qrc "  <file alias=\"${id}\">${out_dir}/${id}.png</file>\n")
  endforeach()
  string(APPEND qrc "</qresource>\n</RCC>\n")
  add_custom_command(OUTPUT ${icons}
    COMMAND ${Python3_EXECUTABLE} ${drawer} ${table} ${out_dir}
    DEPENDS ${drawer} ${table}
    COMMENT "Drawing the icons of ${name}"
    VERBATIM)
  set(qrc_file ${CMAKE_CURRENT_BINARY_DIR}/${name}_icons.qrc)
  file(CONFIGURE OUTPUT ${qrc_file} CONTENT "${qrc}")
  qt6_add_resources(sources ${qrc_file})
  set(${out_var} ${sources} PARENT_SCOPE)
endfunction()

# ztr_add_component_contract_test(NAME LIBRARY target [REGISTER datatype-targets...]
#                                 [OLD_GENERATION])
#
# Registers a block library's component table to the component contract test, which is written
# once (tests/support/component_contract) and run over every component of the table. REGISTER
# names the datatype libraries the blocks need registered beside the library. OLD_GENERATION: the
# library is built on the older SDK generation (hand-written ProgIDs, the block interface only).
function(ztr_add_component_contract_test name)
  cmake_parse_arguments(C "OLD_GENERATION" "LIBRARY" "REGISTER" ${ARGN})
  set(paths "")
  foreach(library ${C_REGISTER} ${C_LIBRARY})
    list(APPEND paths "$<TARGET_FILE:${library}>")
  endforeach()
  ztr_add_test(${name}
    SOURCES ${PROJECT_SOURCE_DIR}/tests/support/component_contract/component_contract_test.cpp
    LIBS ZtrDatatypeTestSupport ZtrBlockTestHost ZtrContract ZtrPlatform Qt6::Core
         ${CMAKE_DL_LIBS}
    SANITIZE address
    DEPENDS ${C_LIBRARY} ${C_REGISTER} ztr-regsvr
    LABELS libraries)
  if(TARGET ${name})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/sdk/include)
    target_compile_definitions(${name} PRIVATE
      ZTR_CONTRACT_LIBRARY_PATH="$<TARGET_FILE:${C_LIBRARY}>"
      ZTR_CONTRACT_LIBRARY_NAME="${C_LIBRARY}"
      ZTR_CONTRACT_REGISTER_PATHS="$<JOIN:${paths},|>")
    if(C_OLD_GENERATION)
      target_compile_definitions(${name} PRIVATE ZTR_CONTRACT_OLD_GENERATION)
    endif()
  endif()
endfunction()
