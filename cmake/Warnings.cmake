# Every target of ours gets the same strict warning set.
function(vadivari_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wpedantic -Wshadow -Wnon-virtual-dtor)
  # GCC 12 at -O3 reports -Wrestrict inside libstdc++'s own std::string code (GCC bug 105329, fixed in 13),
  # never at our call sites; only that compiler, only in the -O3 build.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_GREATER_EQUAL 12
     AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(${target} PRIVATE $<$<CONFIG:Release>:-Wno-restrict>)
  endif()
endfunction()
