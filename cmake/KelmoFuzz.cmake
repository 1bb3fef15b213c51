# The fuzzing build (tests/fuzz): every source built with clang's fuzzer
# coverage and its address and undefined-behaviour sanitizers, so that a
# parser's slip ends the run with a report instead of passing unseen.
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KELMO_FUZZ needs clang (configure with CC=clang-19 CXX=clang++-19)")
endif()
set(KELMO_SANITIZERS address,undefined)
add_compile_options(-fsanitize=fuzzer-no-link,${KELMO_SANITIZERS} -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=${KELMO_SANITIZERS})
