# Third-party libraries, all from Debian packages (see tools/deps.txt).
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
# Protobuf 3.21 ships no CMake config of its own: CMake's FindProtobuf gives protobuf::libprotobuf, protobuf::protoc
# and protobuf_generate.
find_package(Protobuf REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDLDEPS REQUIRED IMPORTED_TARGET sdl2 SDL2_ttf SDL2_image SDL2_mixer)

# SDL includes are system includes so that their warnings never fail our build.
add_library(merge_sdl INTERFACE)
target_link_libraries(merge_sdl INTERFACE PkgConfig::SDLDEPS)
get_target_property(_sdl_inc PkgConfig::SDLDEPS INTERFACE_INCLUDE_DIRECTORIES)
if(_sdl_inc)
  target_include_directories(merge_sdl SYSTEM INTERFACE ${_sdl_inc})
endif()

if(MERGE_TESTS)
  find_package(GTest REQUIRED)
endif()
if(MERGE_BENCH)
  find_package(benchmark REQUIRED)
endif()
