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

  # The engine tests check the generator and compile the header it makes from the real manifest. Their target is
  # made later (tests/), so it is wired at the end of the top-level configure.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL merge_resgen_wire_tests)
endfunction()

function(merge_resgen_wire_tests)
  if(TARGET engine_tests)
    target_link_libraries(engine_tests PRIVATE merge_resnames)
    target_compile_definitions(engine_tests PRIVATE MERGE_RESGEN_EXE="$<TARGET_FILE:resgen>")
    add_dependencies(engine_tests resgen)
  endif()
endfunction()
