# Generates gen/ResName.h (the resource enumerations) from the asset manifest at build time.
function(merge_resgen manifest)
  set(out_dir ${CMAKE_BINARY_DIR}/gen)
  add_custom_command(
    OUTPUT ${out_dir}/gen/ResName.h
    COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}/gen
    COMMAND resgen ${manifest} ${out_dir}/gen/ResName.h
    DEPENDS resgen ${manifest}
    COMMENT "Generating resource names from ${manifest}")
  add_custom_target(merge_resnames_gen DEPENDS ${out_dir}/gen/ResName.h)
  add_library(merge_resnames INTERFACE)
  add_dependencies(merge_resnames merge_resnames_gen)
  target_include_directories(merge_resnames INTERFACE ${out_dir})
endfunction()
