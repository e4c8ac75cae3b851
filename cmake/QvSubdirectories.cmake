# Adds every direct subfolder of DIR that holds a CMakeLists.txt, so that
# a new area of the tree only needs its own list file.
function(qv_add_present_subdirectories dir)
  file(GLOB children LIST_DIRECTORIES true ${dir}/*)
  list(SORT children)
  foreach(child ${children})
    if(IS_DIRECTORY ${child} AND EXISTS ${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
