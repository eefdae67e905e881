# How every target of this project is compiled: the warnings shown, whether
# they fail the build, and the sanitizer and fuzzing builds. Set for the whole source tree,
# so a library or program added in any folder gets them without asking.
# Third-party code is only headers here (stb, GoogleTest, Google Benchmark),
# included as system headers, so their warnings stay out.

# Off by default, so that any build type and compiler a user or a distribution
# picks builds; make test, make test-asan and CI turn it on.
option(VK_WERROR "Fail the build on any warning of our own code" OFF)
option(VK_SANITIZE "Build with AddressSanitizer, UndefinedBehaviorSanitizer and LeakSanitizer" OFF)
option(VK_FUZZ "Build the libFuzzer targets of fuzz/ (clang; implies the sanitizers)" OFF)

add_compile_options(-Wall -Wextra -Wshadow -Wconversion)
if(CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  # clang's -Wconversion also takes in the sign conversions that GCC's leaves out:
  # both compilers hold the code to the same set.
  add_compile_options(-Wno-sign-conversion)
endif()
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  # GCC 12 at -O3 sees overlapping copies inside libstdc++'s own inlined
  # std::string concatenation that cannot happen (offsets near 2^63): the
  # warning names no line of ours.
  add_compile_options(-Wno-restrict)
endif()
if(VK_WERROR)
  add_compile_options(-Werror)
endif()

if(VK_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "VK_FUZZ needs clang: configure with -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++")
  endif()
  set(VK_SANITIZE ON)
  # Coverage for the fuzzer in every library; only the fuzz programs link its main.
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

if(VK_SANITIZE)
  # A finding of UBSan ends the program like one of ASan, so a test cannot pass over it.
  set(vk_sanitizers -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${vk_sanitizers})
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC's flow analysis sees the sanitizers' checks as paths past an
    # initialisation and warns inside the standard library (std::regex).
    add_compile_options(-Wno-maybe-uninitialized)
  endif()
  add_link_options(${vk_sanitizers})
endif()
