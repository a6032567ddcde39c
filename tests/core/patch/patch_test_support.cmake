# The patch tests' blocks, journal, editor stand-ins and fixture as a static library, for tests of
# other folders that drive whole patches. Included by the folders that use it; defined once.
if(NOT TARGET ZtrPatchTestSupport)
  add_library(ZtrPatchTestSupport STATIC ${CMAKE_CURRENT_LIST_DIR}/patch_test_support.cpp)
  target_include_directories(ZtrPatchTestSupport PUBLIC ${CMAKE_CURRENT_LIST_DIR})
  target_link_libraries(ZtrPatchTestSupport
    PUBLIC ZtrCore ZtrEngineFakes ZtrSDK ZtrPlatformQt ZtrDatatypeTestSupport
           ZtrMathDatatypeInterfaces Threads::Threads GTest::gtest ${CMAKE_DL_LIBS})
  target_compile_definitions(ZtrPatchTestSupport
    PRIVATE ZTR_MATH_DATATYPE_PATH="$<TARGET_FILE:ZtrMathDatatype>")
  add_dependencies(ZtrPatchTestSupport ZtrMathDatatype ztr-regsvr)
endif()
