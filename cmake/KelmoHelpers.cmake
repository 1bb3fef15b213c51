# Adds every direct child folder of the current source folder that has a
# CMakeLists.txt, in name order.
function(kelmo_add_child_folders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR}/${child} AND EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()

# kelmo_add_gtest(NAME SOURCES a.cpp b.cpp LIBS lib1 lib2 [ENV K=V ...]
#                 [APP_DEPENDENT])
# One GoogleTest binary whose tests CTest discovers one by one. APP_DEPENDENT:
# its answers depend on the app the build is (kelmo_app_test).
function(kelmo_add_gtest name)
  cmake_parse_arguments(arg "APP_DEPENDENT" "" "SOURCES;LIBS;ENV" ${ARGN})
  add_executable(${name} ${arg_SOURCES})
  target_link_libraries(${name} PRIVATE ${arg_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  # The variables go through `env` as the test's launcher: CTest's
  # ENVIRONMENT property, handed through test discovery, keeps only the first.
  if(arg_ENV)
    set_property(TARGET ${name} PROPERTY CROSSCOMPILING_EMULATOR env ${arg_ENV})
  endif()
  if(arg_APP_DEPENDENT)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS app)
    add_dependencies(kelmo_app_tests ${name})
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# kelmo_app_test(test... [TARGETS target...]) marks tests whose answers
# depend on the app the build is: they carry the label "app", and the
# target kelmo_app_tests builds what they run (the program, and TARGETS).
# The builds of the apps other than the File Manager build and run only
# these (scripts/test-apps.sh).
function(kelmo_app_test)
  cmake_parse_arguments(arg "" "" "TARGETS" ${ARGN})
  set_property(TEST ${arg_UNPARSED_ARGUMENTS} APPEND PROPERTY LABELS app)
  add_dependencies(kelmo_app_tests kelmo-file-manager ${arg_TARGETS})
endfunction()

# Marks every test of the current folder as one that drives a real WebKit
# session under its own X display. Such tests take turns: side by side they
# load the machine enough for WebDriver's time limits to trip, and one after
# another they take well under a minute.
function(kelmo_take_desktop_turns)
  get_property(desktop_tests DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} PROPERTY TESTS)
  foreach(test IN LISTS desktop_tests)
    set_property(TEST ${test} APPEND PROPERTY RESOURCE_LOCK desktop_session)
  endforeach()
endfunction()

# kelmo_render_icon(SVG SIZE PNG): a build rule that draws the square SVG
# image SVG as a PNG of SIZE pixels a side at PNG.
function(kelmo_render_icon svg size png)
  find_program(KELMO_RSVG_CONVERT rsvg-convert REQUIRED)
  add_custom_command(OUTPUT ${png}
    COMMAND ${KELMO_RSVG_CONVERT} --width=${size} --height=${size} --format=png
            --output=${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Rendering the app icon at ${size} pixels" VERBATIM)
endfunction()

# kelmo_only_in_app(APP test...) marks tests that hold only in the build of
# one app (file-manager, terminal, system-monitor or remote-desktop); the
# other builds list them as not run, disabled.
function(kelmo_only_in_app app)
  if(NOT KELMO_APP STREQUAL app)
    set_tests_properties(${ARGN} PROPERTIES DISABLED TRUE)
  endif()
endfunction()
