# The browser build's two programs, linked from the same game:
#   sundown.html/.js/.wasm/.data  the page: a canvas filling a phone held sideways,
#                                 the store on IndexedDB, sound through WebAudio
#   sundown-node.js/.wasm/.data   the headless driver under node, for CI's smoke run
# Both carry the data at /data; fonts at Debian's paths, where the game looks.
set(SUNDOWN_WEB_FONTS_DIR "${CMAKE_BINARY_DIR}/web-fonts" CACHE PATH "Fonts packed into the page")
set(SUNDOWN_WEB_COMMON_LINK
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sTOTAL_STACK=1048576
  -sFORCE_FILESYSTEM=1
  -sFETCH=1
  "--preload-file=${CMAKE_SOURCE_DIR}/data@/data"
  "--preload-file=${SUNDOWN_WEB_FONTS_DIR}@/usr/share/fonts")

set_target_properties(sundown PROPERTIES SUFFIX ".html")
target_compile_definitions(sundown PRIVATE SUNDOWN_WEB_PAGE)
target_link_options(sundown PRIVATE ${SUNDOWN_WEB_COMMON_LINK}
  -lidbfs.js
  -sMINIFY_HTML=0
  "--shell-file=${CMAKE_SOURCE_DIR}/web/shell.html"
  -sEXPORTED_FUNCTIONS=_main,_sundown_web_value,_sundown_web_control_position
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap,FS)

add_executable(sundown-node app/main.cpp)
target_link_libraries(sundown-node PRIVATE sundown_app)
target_link_options(sundown-node PRIVATE ${SUNDOWN_WEB_COMMON_LINK} -sENVIRONMENT=node -sEXIT_RUNTIME=1
  "--preload-file=${CMAKE_SOURCE_DIR}/web/node-demo.txt@/scripts/node-demo.txt")
