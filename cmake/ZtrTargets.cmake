# ztr_add_test(NAME SOURCES ... [LIBS ...] [SANITIZE address thread] [DEPENDS ...] [LABELS ...]
#              [JACK_SERVER])
#
# Registers a GoogleTest executable with CTest. In a sanitizer configuration only the tests that
# name that sanitizer are built; the custom target `sanitizer-tests` collects them so that such a
# build compiles nothing else.
if(NOT TARGET sanitizer-tests)
  add_custom_target(sanitizer-tests)
endif()

function(ztr_add_test name)
  cmake_parse_arguments(T "JACK_SERVER" "" "SOURCES;LIBS;SANITIZE;DEPENDS;LABELS" ${ARGN})
  if(NOT ZTR_SANITIZE STREQUAL "" AND NOT ZTR_SANITIZE IN_LIST T_SANITIZE)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${T_LIBS} ZtrTestEnvironment GTest::gtest GTest::gmock
    GTest::gtest_main)
  if(T_DEPENDS)
    add_dependencies(${name} ${T_DEPENDS})
  endif()
  add_test(NAME ${name} COMMAND ${name})
  # Each test gets a registry folder of its own so that tests never see each other's keys. No test
  # reaches the user's session bus: the ones that need a bus start a private one.
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "ZONTARA_REGISTRY=${CMAKE_BINARY_DIR}/test-registry/${name};QT_QPA_PLATFORM=offscreen;DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus-in-tests"
    LABELS "${T_LABELS}"
    TIMEOUT 300)
  # A test that starts a JACK server of its own takes turns with the others that do: every server
  # of a user shares libjack's registry and metadata store in /dev/shm, and servers started and
  # stopped at once corrupt them (clients refused, a client open that never returns).
  if(T_JACK_SERVER)
    set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK jack_server)
  endif()
  add_dependencies(sanitizer-tests ${name})
endfunction()

# ztr_add_fuzzer(NAME SOURCES ... LIBS ... [SECONDS n] [SEEDS dir...]): a libFuzzer target, run for
# a short fixed time as a test, from its corpus folder and the given seed folders. An input is
# given two minutes before it counts as a hang: one that is only heavy (a partial analysis file
# whose hop asks for a transform of 2^20 points takes 2 s under the sanitizers) takes several
# times longer on a machine busy with the other tests, and must not fail the run for it.
function(ztr_add_fuzzer name)
  cmake_parse_arguments(F "" "SECONDS" "SOURCES;LIBS;SEEDS" ${ARGN})
  if(NOT F_SECONDS)
    set(F_SECONDS 20)
  endif()
  add_executable(${name} ${F_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/fuzz)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${F_LIBS})
  set(corpus ${CMAKE_BINARY_DIR}/fuzz/${name}-corpus)
  file(MAKE_DIRECTORY ${corpus})
  add_test(NAME ${name}
    COMMAND ${name} -max_total_time=${F_SECONDS} -rss_limit_mb=2048 -timeout=120 ${corpus}
            ${CMAKE_CURRENT_SOURCE_DIR}/corpus/${name} ${F_SEEDS})
  set_tests_properties(${name} PROPERTIES LABELS fuzz TIMEOUT 600
    ENVIRONMENT "ZONTARA_REGISTRY=${CMAKE_BINARY_DIR}/test-registry/${name}")
  add_dependencies(sanitizer-tests ${name})
endfunction()

# ztr_add_screenshot_test(NAME): runs the test program NAME (already made) on a virtual X server
# when xvfb-run is installed, else offscreen, with a registry folder of its own and no session bus.
function(ztr_add_screenshot_test name)
  find_program(ZTR_XVFB_RUN xvfb-run)
  set(environment "ZONTARA_REGISTRY=${CMAKE_BINARY_DIR}/test-registry/${name}"
      "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/no-session-bus-in-tests")
  if(ZTR_XVFB_RUN)
    add_test(NAME ${name}
      COMMAND ${ZTR_XVFB_RUN} -a -s "-screen 0 1280x800x24" $<TARGET_FILE:${name}>)
    list(APPEND environment "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND ${name})
    list(APPEND environment "QT_QPA_PLATFORM=offscreen")
  endif()
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}" LABELS app TIMEOUT 120)
endfunction()
