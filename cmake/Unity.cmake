# The libraries and the test programs compile in batches of their files (CMake's unity build):
# most of a clean build's time on a small machine went to the same headers parsed again for
# every file. A file's private names must then differ from those of the other files of its
# library or test folder. Turn it off for quick rounds of editing one file:
# -DWAVESTRIKE_UNITY=OFF.
option(WAVESTRIKE_UNITY "Compile the libraries and tests in batches of files" ON)
set(WAVESTRIKE_UNITY_BATCH 16 CACHE STRING "How many files one compile of the unity build takes")
function(wavestrike_unity)
  if(WAVESTRIKE_UNITY)
    set_target_properties(${ARGN} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${WAVESTRIKE_UNITY_BATCH})
    # Every file but the batch's own is a header to GCC, which then warns of a file's private
    # types in its coroutine frames and members.
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      foreach(target ${ARGN})
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endforeach()
    endif()
  endif()
endfunction()
