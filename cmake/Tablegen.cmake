# Compiles every configuration table source (<table>.txtpb under src_dir) into out_dir/<table>.bytes at build time.
# A source that does not parse fails the build with its file and line.
function(merge_config_tables src_dir out_dir)
  file(GLOB sources CONFIGURE_DEPENDS ${src_dir}/*.txtpb)
  set(outputs)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME)
    string(REGEX REPLACE "\\.txtpb$" ".bytes" table ${name})
    add_custom_command(
      OUTPUT ${out_dir}/${table}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${out_dir}
      COMMAND tablegen ${source} ${out_dir}/${table}
      DEPENDS tablegen ${source}
      COMMENT "Compiling configuration table ${name}")
    list(APPEND outputs ${out_dir}/${table})
  endforeach()
  add_custom_target(merge_config_tables ALL DEPENDS ${outputs})
  set_property(GLOBAL PROPERTY MERGE_CONFIG_OUT_DIR ${out_dir})

  # The core tests run the tool and read the compiled tables; their target is made later (tests/).
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL merge_config_tables_wire_tests)
endfunction()

function(merge_config_tables_wire_tests)
  if(TARGET core_tests)
    get_property(out_dir GLOBAL PROPERTY MERGE_CONFIG_OUT_DIR)
    target_compile_definitions(core_tests PRIVATE MERGE_TABLEGEN_EXE="$<TARGET_FILE:tablegen>"
                                                  MERGE_CONFIG_OUT_DIR="${out_dir}")
    add_dependencies(core_tests tablegen merge_config_tables)
  endif()
endfunction()
