# The installed SDK (install component "sdk"): what a block library made with ztr-newlib needs to
# build and register against an installation, with no Zontara tree at hand.
#
#     cmake --install build --component sdk --prefix PREFIX
#
# puts under PREFIX the static SDK and datatype base (lib/zontara/sdk), the shared platform layer
# (lib/zontara), the headers the libraries include (include/zontara-sdk), ztr-regsvr and ztr-newlib
# (bin), and the SDK description (lib/cmake/ZontaraSDK), which finds all of these from its own
# location, so the installation may be moved or staged (DESTDIR). A full `cmake --install` installs
# the SDK too.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(ztr_sdk_library_dir ${CMAKE_INSTALL_LIBDIR}/zontara)
set(ztr_sdk_archive_dir ${ztr_sdk_library_dir}/sdk)
set(ztr_sdk_include_dir ${CMAKE_INSTALL_INCLUDEDIR}/zontara-sdk)
set(ztr_sdk_config_dir ${CMAKE_INSTALL_LIBDIR}/cmake/ZontaraSDK)

# The program finds the layer in lib/zontara, the layer's libraries find one another beside
# themselves (as the full installation has them); ztr-regsvr's rule is beside its target.
set(ztr_sdk_shared ZtrPlatform ZtrPlatformQt ZtrPlatformGui)
set_target_properties(ztr-newlib PROPERTIES INSTALL_RPATH "$ORIGIN/../${ztr_sdk_library_dir}")
set_target_properties(${ztr_sdk_shared} PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ztr-newlib RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT sdk)
install(TARGETS ${ztr_sdk_shared} LIBRARY DESTINATION ${ztr_sdk_library_dir} COMPONENT sdk)
# The datatype base (CZtrDatatype), which the datatypes a library declares derive from, is static
# as the SDK is (datatypes/ is read before tools/, so the target is there).
install(TARGETS ZtrSDK ZtrSDKGui ZtrDatatypeBase ARCHIVE DESTINATION ${ztr_sdk_archive_dir}
  COMPONENT sdk)
# One include folder: the trees below the platform's, the SDK's and the datatypes' include folders
# never hold the same file.
set(ztr_sdk_include_trees ${ztr_sdk_includes})
list(TRANSFORM ztr_sdk_include_trees APPEND "/")
install(DIRECTORY ${ztr_sdk_include_trees} DESTINATION ${ztr_sdk_include_dir} COMPONENT sdk)

# The installed description names the files by their place below the installation's prefix, which
# it finds from its own folder (the install folders are relative to the prefix, as the rest of the
# installation has them).
file(RELATIVE_PATH ztr_sdk_config_to_prefix /prefix/${ztr_sdk_config_dir} /prefix)
set(ztr_sdk_at_include "\${ZONTARA_SDK_PREFIX}/${ztr_sdk_include_dir}")
set(ztr_sdk_at_library "\${ZONTARA_SDK_PREFIX}/${ztr_sdk_library_dir}")
set(ztr_sdk_at_archive "\${ZONTARA_SDK_PREFIX}/${ztr_sdk_archive_dir}")
set(ztr_sdk_at_bin "\${ZONTARA_SDK_PREFIX}/${CMAKE_INSTALL_BINDIR}")
set(ztr_sdk_installed_paths ${CMAKE_BINARY_DIR}/sdk-install/ZontaraSDKPaths.cmake)
file(GENERATE OUTPUT ${ztr_sdk_installed_paths}
  CONTENT "# The files of the installed Zontara SDK, found from this file's folder.
get_filename_component(ZONTARA_SDK_PREFIX \"\${CMAKE_CURRENT_LIST_DIR}/${ztr_sdk_config_to_prefix}\" ABSOLUTE)
set(ZONTARA_INCLUDE_DIRS \"${ztr_sdk_at_include}\")
set(ZONTARA_PLATFORM_LIBRARY \"${ztr_sdk_at_library}/$<TARGET_FILE_NAME:ZtrPlatform>\")
set(ZONTARA_PLATFORM_QT_LIBRARY \"${ztr_sdk_at_library}/$<TARGET_FILE_NAME:ZtrPlatformQt>\")
set(ZONTARA_PLATFORM_GUI_LIBRARY \"${ztr_sdk_at_library}/$<TARGET_FILE_NAME:ZtrPlatformGui>\")
set(ZONTARA_SDK_LIBRARY \"${ztr_sdk_at_archive}/$<TARGET_FILE_NAME:ZtrSDK>\")
set(ZONTARA_SDK_GUI_LIBRARY \"${ztr_sdk_at_archive}/$<TARGET_FILE_NAME:ZtrSDKGui>\")
set(ZONTARA_DATATYPE_BASE_LIBRARY \"${ztr_sdk_at_archive}/$<TARGET_FILE_NAME:ZtrDatatypeBase>\")
set(ZONTARA_REGSVR \"${ztr_sdk_at_bin}/$<TARGET_FILE_NAME:ztr-regsvr>\")
set(ZONTARA_DL_LIBS \"${CMAKE_DL_LIBS}\")
")

# The version, for find_package(ZontaraSDK 0.1): the build tree's description and the installed
# one answer alike.
write_basic_package_version_file(${ZTR_SDK_CONFIG_DIR}/ZontaraSDKConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMinorVersion)
install(FILES ${ZTR_SDK_CONFIG_DIR}/ZontaraSDKConfig.cmake
              ${ZTR_SDK_CONFIG_DIR}/ZontaraSDKConfigVersion.cmake
              ${ztr_sdk_installed_paths}
  DESTINATION ${ztr_sdk_config_dir} COMPONENT sdk)

# ztr-newlib finds the installed description from its own folder when it is installed.
file(RELATIVE_PATH ztr_sdk_bin_to_config /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${ztr_sdk_config_dir})
target_sources(ztr-newlib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/sdk_location.cpp)
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/sdk_location.cpp PROPERTIES
  COMPILE_DEFINITIONS "ZTR_INSTALLED_SDK_FOLDER=\"${ztr_sdk_bin_to_config}\"")
