# Every target of ours gets the same strict warning set.
function(vadivari_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror -Wpedantic -Wshadow -Wnon-virtual-dtor)
endfunction()
