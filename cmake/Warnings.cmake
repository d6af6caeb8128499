# Warnings as errors on our own targets only; third-party headers come in as system headers.
#
# GCC 12 at -O3 (CMake's Release flags) warns -Wrestrict about the copies inside std::string's own code
# (<bits/char_traits.h>) once they are inlined into ours: a known false positive of that compiler. Only that
# compiler in that build type leaves the check out; every other build keeps it as an error.
function(merge_warnings target)
  set(gcc12 "$<AND:$<CXX_COMPILER_ID:GNU>,$<VERSION_GREATER_EQUAL:$<CXX_COMPILER_VERSION>,12>,$<VERSION_LESS:$<CXX_COMPILER_VERSION>,13>>")
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Werror
                                           "$<$<AND:${gcc12},$<CONFIG:Release>>:-Wno-restrict>")
endfunction()
