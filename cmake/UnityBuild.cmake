# Batches of a target's files compiled as one unit: the precompiled headers are loaded, and the
# templates that every file uses are instantiated, once per batch instead of once per file. A
# batch is small enough that touching one file rebuilds in seconds. Files whose private names
# cannot share a unit are left out with the SKIP_UNITY_BUILD_INCLUSION property.
function(quillory_unity target batch_size)
  if(NOT QUILLORY_UNITY_BUILD)
    return()
  endif()
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch_size})
  # GCC takes a file of a batch for a header and warns about its classes holding types of its
  # own anonymous namespace; inside one unit that is what such a namespace is for.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()
