# The web build's data, link and page (scripts/web configures it with the "web" preset).
set(HEXFALL_WEB ${CMAKE_SOURCE_DIR}/web)
find_program(HEXFALL_PYFTSUBSET pyftsubset REQUIRED)
find_program(HEXFALL_RSVG rsvg-convert REQUIRED)
find_program(HEXFALL_BROTLI brotli)
find_package(Python3 COMPONENTS Interpreter REQUIRED)

# Content and assets as they are, the fonts cut to the characters the game shows.
file(GLOB_RECURSE HEXFALL_DATA_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/content/* ${CMAKE_SOURCE_DIR}/assets/* ${CMAKE_SOURCE_DIR}/src/*.cpp ${CMAKE_SOURCE_DIR}/src/*.h)
set(HEXFALL_DATA_STAMP ${CMAKE_BINARY_DIR}/data.stamp)
add_custom_command(OUTPUT ${HEXFALL_DATA_STAMP}
  COMMAND ${Python3_EXECUTABLE} ${HEXFALL_WEB}/make-data.py ${CMAKE_SOURCE_DIR} /usr/share/fonts/truetype/dejavu
          ${HEXFALL_DATA_DIR} ${HEXFALL_DATA_STAMP}
  DEPENDS ${HEXFALL_DATA_SOURCES} ${HEXFALL_WEB}/make-data.py
  COMMENT "web data: content, assets, fonts cut to the characters in use")
add_custom_target(hexfall_data DEPENDS ${HEXFALL_DATA_STAMP})
add_dependencies(hexfall hexfall_data)
target_compile_definitions(hexfall_platform PUBLIC HEXFALL_DEFAULT_DATA_DIR="/data")

# Settings that hold a list or a '$' go through files: both are mangled on their way through
# Ninja and the shell.
set_target_properties(hexfall PROPERTIES SUFFIX ".js")
target_link_options(hexfall PRIVATE
  --preload-file ${HEXFALL_DATA_DIR}@/data
  --pre-js ${HEXFALL_WEB}/pre.js
  --js-library ${HEXFALL_WEB}/library.js
  -lidbfs.js
  -sFETCH=1
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=@${HEXFALL_WEB}/exported-functions.json
  -sEXPORTED_RUNTIME_METHODS=@${HEXFALL_WEB}/exported-runtime.json
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${HEXFALL_WEB}/library-funcs.json)
set_property(TARGET hexfall APPEND PROPERTY LINK_DEPENDS ${HEXFALL_DATA_STAMP} ${HEXFALL_WEB}/pre.js
  ${HEXFALL_WEB}/library.js ${HEXFALL_WEB}/exported-functions.json ${HEXFALL_WEB}/exported-runtime.json
  ${HEXFALL_WEB}/library-funcs.json)

# The site: the page, the game, manifest, icons and the offline worker, each also compressed.
set(HEXFALL_SITE ${CMAKE_BINARY_DIR}/site)
add_custom_target(hexfall_site ALL
  COMMAND ${Python3_EXECUTABLE} ${HEXFALL_WEB}/assemble.py ${HEXFALL_WEB} ${CMAKE_BINARY_DIR} ${HEXFALL_SITE}
          ${HEXFALL_RSVG} "${HEXFALL_BROTLI}" ${CMAKE_SOURCE_DIR}/assets/sprites/hero/hero_idle_0.svg
  DEPENDS hexfall
  COMMENT "web site: page, manifest, icons, offline worker, gzip and brotli")

# Function names in the wasm, for a browser profile (larger download; off for the site).
option(HEXFALL_WEB_PROFILING "Keep function names in the web build" OFF)
if(HEXFALL_WEB_PROFILING)
  target_link_options(hexfall PRIVATE --profiling-funcs)
endif()
