# Which way the layers may include one another, read from the sources themselves:
#  - an engine file (src/platform) includes the engine's headers only, by their `platform/` name
#    and never through `..`, which the engine's include root could not stop;
#  - a game file (core, stages, frontend, ads) includes no front-end header, and none of the
#    headers with which front ends drive the engine (content loading, scene building, frames).
# Run as `cmake -DSOURCE_DIR=<src> -P check_includes.cmake`; every breach is listed.
cmake_minimum_required(VERSION 3.25)
set(host_headers platform/engine_host.h platform/scene_loader.h platform/scene_library.h
    platform/content_file.h)
set(breaches)

file(GLOB_RECURSE engine_files ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)
foreach(file ${engine_files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    if(NOT header MATCHES "^platform/" OR header MATCHES "\\.\\.")
      file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
      list(APPEND breaches "${rel}: #include \"${header}\": the engine includes only platform/")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE game_files ${SOURCE_DIR}/core/* ${SOURCE_DIR}/stages/* ${SOURCE_DIR}/frontend/*
     ${SOURCE_DIR}/ads/*)
foreach(file ${game_files})
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    if(header MATCHES "^app/" OR header MATCHES "\\.\\.")
      list(APPEND breaches "${rel}: #include \"${header}\": the game does not include front ends")
    elseif(header IN_LIST host_headers)
      list(APPEND breaches
           "${rel}: #include \"${header}\": only front ends and the engine drive the engine")
    endif()
  endforeach()
endforeach()

if(breaches)
  list(JOIN breaches "\n" text)
  message(FATAL_ERROR "includes against the layers:\n${text}")
endif()
