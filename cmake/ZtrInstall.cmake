# Registration of the plug-ins into the installation's own machine hive, and the install rules.
#
# The machine hive belongs to the installation (lib/zontara/registry beside the plug-ins): the
# build registers every plug-in into the build tree's hive after the plug-ins are built, and
# `cmake --install` registers the installed copies into the installed hive, so the program finds
# its blocks with nothing set up in the user's home. ZONTARA_REGISTRY is unset for both steps: it
# names a folder of a test or of a user, never the installation's. The user hive the registration
# tool opens beside the machine hive is a throwaway one in the build tree, so that registering
# neither writes into the home of whoever builds nor lands in a user hive that holds the same keys.

# Called by ztr_add_plugin and ztr_add_old_plugin for each plug-in built into the plug-in folder.
function(ztr_note_installed_plugin name)
  set_property(GLOBAL APPEND PROPERTY ZTR_INSTALLED_PLUGINS ${name})
endfunction()

# Called for each plug-in of a host library that its registration finds in the library's folder
# (VST or FreeFrame plug-ins built beside it, in this tree or in its tests): the build tree's
# registration must wait for it, and run again when it changes.
function(ztr_note_scanned_plugin name)
  set_property(GLOBAL APPEND PROPERTY ZTR_SCANNED_PLUGINS ${name})
endfunction()

# The build tree's registration step. Run when the top folder is done, so that it depends on every
# plug-in, the scanned ones the tests build included: a plug-in linked after the step would be
# missing from the registry until the next build.
function(ztr_add_registration_step)
  get_property(plugins GLOBAL PROPERTY ZTR_INSTALLED_PLUGINS)
  get_property(scanned GLOBAL PROPERTY ZTR_SCANNED_PLUGINS)
  set(files "")
  foreach(plugin ${plugins})
    list(APPEND files $<TARGET_FILE:${plugin}>)
  endforeach()
  add_custom_command(OUTPUT ${ZTR_LIB_DIR}/registry/.registered
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ZTR_LIB_DIR}/registry
    COMMAND ${CMAKE_COMMAND} -E env --unset=ZONTARA_REGISTRY
            XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/registration-home
            $<TARGET_FILE:ztr-regsvr> -s ${files}
    COMMAND ${CMAKE_COMMAND} -E touch ${ZTR_LIB_DIR}/registry/.registered
    DEPENDS ${plugins} ${scanned} ztr-regsvr
    COMMENT "Registering the plug-ins into ${ZTR_LIB_DIR}/registry"
    VERBATIM)
endfunction()

# After every folder was added: the registration step of the build tree and the install rules.
function(ztr_finish_installation)
  get_property(plugins GLOBAL PROPERTY ZTR_INSTALLED_PLUGINS)
  if(NOT plugins OR NOT TARGET ztr-regsvr)
    return()
  endif()
  set(stamp ${ZTR_LIB_DIR}/registry/.registered)
  cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL ztr_add_registration_step)
  # Part of every normal build; the sanitizer builds build only their tests, which bring their
  # own registry folders.
  if(ZTR_SANITIZE STREQUAL "")
    add_custom_target(register-plugins ALL DEPENDS ${stamp})
  else()
    add_custom_target(register-plugins DEPENDS ${stamp})
  endif()

  include(GNUInstallDirs)
  # The manual: the README's user part and a page per block library, written from the registered
  # blocks once they are registered; Help opens it from share/doc/zontara beside bin.
  if(TARGET ztr-make-manual)
    set(manual ${CMAKE_BINARY_DIR}/share/doc/zontara)
    add_custom_command(OUTPUT ${manual}/index.html
      COMMAND ${CMAKE_COMMAND} -E env --unset=ZONTARA_REGISTRY
              XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/registration-home QT_QPA_PLATFORM=offscreen
              $<TARGET_FILE:ztr-make-manual> ${PROJECT_SOURCE_DIR}/README.md ${manual}
      DEPENDS ${stamp} ztr-make-manual ${PROJECT_SOURCE_DIR}/README.md
      COMMENT "Writing the manual into ${manual}"
      VERBATIM)
    if(ZTR_SANITIZE STREQUAL "")
      add_custom_target(manual ALL DEPENDS ${manual}/index.html)
    else()
      add_custom_target(manual DEPENDS ${manual}/index.html)
    endif()
    install(DIRECTORY ${manual}/ DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/zontara)
  endif()
  set(libdir ${CMAKE_INSTALL_LIBDIR}/zontara)
  # The programs find the layer in lib/zontara, the libraries find one another beside themselves.
  set(programs zontara ztr-regsvr)
  set_target_properties(${programs} PROPERTIES INSTALL_RPATH "$ORIGIN/../${libdir}")
  install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  set(libraries ZtrPlatform ZtrKernel)
  foreach(library ZtrPlatformQt ZtrPlatformGui ZtrPlatformDBus ZtrAudio ZtrMidiDevices ZtrCapture
                  ZtrIplThreads)
    if(TARGET ${library})
      list(APPEND libraries ${library})
    endif()
  endforeach()
  set_target_properties(${libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
  install(TARGETS ${libraries} LIBRARY DESTINATION ${libdir})
  set_target_properties(${plugins} PROPERTIES INSTALL_RPATH "$ORIGIN/..")
  install(TARGETS ${plugins} LIBRARY DESTINATION ${libdir}/plugins)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/zontara/examples)
  set(desktop ${PROJECT_SOURCE_DIR}/app/desktop)
  install(FILES ${desktop}/zontara.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES ${desktop}/zontara.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)
  install(FILES ${desktop}/zontara.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  install(FILES ${desktop}/zontara.svg
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/mimetypes
    RENAME application-x-zontara-patch.svg)
  # The installed plug-ins go into the installed machine hive, found by the installed
  # registration tool beside its own libraries (DESTDIR included, for staged installs).
  set(plugin_names "")
  foreach(plugin ${plugins})
    list(APPEND plugin_names $<TARGET_FILE_NAME:${plugin}>)
  endforeach()
  install(CODE "
    set(root \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}\")
    set(plugins \"\")
    foreach(name ${plugin_names})
      list(APPEND plugins \"\${root}/${libdir}/plugins/\${name}\")
    endforeach()
    file(MAKE_DIRECTORY \"\${root}/${libdir}/registry\")
    message(STATUS \"Registering the plug-ins into \${root}/${libdir}/registry\")
    execute_process(
      COMMAND \"${CMAKE_COMMAND}\" -E env --unset=ZONTARA_REGISTRY
              \"XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/registration-home\"
              \"\${root}/${CMAKE_INSTALL_BINDIR}/ztr-regsvr\" -s \${plugins}
      RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR \"Registering the installed plug-ins failed (\${result})\")
    endif()
    # The desktop learns the patch type and the program when its tools are there.
    find_program(update_mime update-mime-database)
    if(update_mime AND \"\$ENV{DESTDIR}\" STREQUAL \"\")
      execute_process(COMMAND \"\${update_mime}\" \"\${root}/${CMAKE_INSTALL_DATADIR}/mime\"
                      OUTPUT_QUIET ERROR_QUIET)
    endif()
  ")
endfunction()
