# Fails unless every configure preset of PRESETS builds in build/ and the
# preset's own name, so that no preset shares a folder with another build.
file(READ "${PRESETS}" json)
string(JSON count LENGTH "${json}" configurePresets)
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON name GET "${json}" configurePresets ${i} name)
  string(JSON dir GET "${json}" configurePresets ${i} binaryDir)
  if(NOT dir STREQUAL "\${sourceDir}/build/${name}")
    message(FATAL_ERROR "preset ${name} builds in ${dir}, not in build/${name}")
  endif()
endforeach()
