# The program for the browser: the same libraries as the desktop's, the browser's entry point,
# the game's content packed beside it, and the page around it. Everything lands in
# ${CMAKE_BINARY_DIR}/web, ready to be served (web/serve.py).
set(QB_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
set(QB_WEB_OUT ${CMAKE_BINARY_DIR}/web)

add_executable(quillbox-trek ${CMAKE_SOURCE_DIR}/src/app/web_main.cpp)
target_link_libraries(quillbox-trek PRIVATE qb_app qb_warnings)
set_target_properties(quillbox-trek PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${QB_WEB_OUT} SUFFIX ".html")
target_link_options(quillbox-trek PRIVATE
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sMIN_WEBGL_VERSION=1
  -sMAX_WEBGL_VERSION=2
  -sENVIRONMENT=web
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=['_main','_qb_page_hidden','_qb_screen_rect','_qb_hud_layout_check']"
  "-sEXPORTED_RUNTIME_METHODS=['FS','ccall','UTF8ToString']"
  --pre-js ${QB_WEB_DIR}/pre.js
  --shell-file ${QB_WEB_DIR}/shell.html
  # emcc's HTML minifier fails with Debian's node tools; the page is small as it is.
  -sMINIFY_HTML=0)
set_property(TARGET quillbox-trek APPEND PROPERTY LINK_DEPENDS ${QB_WEB_DIR}/pre.js ${QB_WEB_DIR}/shell.html)

# The game's content, packed apart from the program so that new content needs no new link.
file(GLOB_RECURSE QB_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
find_program(QB_FILE_PACKAGER NAMES file_packager file_packager.py
             PATHS ${EMSCRIPTEN_ROOT_PATH}/tools /usr/share/emscripten/tools REQUIRED)
add_custom_command(
  OUTPUT ${QB_WEB_OUT}/quillbox-trek.data ${QB_WEB_OUT}/quillbox-trek-data.js
  COMMAND ${CMAKE_COMMAND} -E make_directory ${QB_WEB_OUT}
  # The sounds' generator settings stay home: the page plays the rendered clips.
  COMMAND ${QB_FILE_PACKAGER} ${QB_WEB_OUT}/quillbox-trek.data --preload ${QB_ASSETS_OUT_DIR}@/assets
          --exclude ${QB_ASSETS_OUT_DIR}/sounds/*.json ${QB_ASSETS_OUT_DIR}/sounds/*.md
          --js-output=${QB_WEB_OUT}/quillbox-trek-data.js
  DEPENDS ${QB_WEB_CONTENT}
  COMMENT "Packing the game's content for the browser"
  VERBATIM)
add_custom_target(web_content ALL DEPENDS ${QB_WEB_OUT}/quillbox-trek.data)
add_dependencies(web_content game_assets)
if(TARGET game_sounds)
  add_dependencies(web_content game_sounds)
endif()
add_dependencies(quillbox-trek web_content)

# The page's own files; the service worker carries a version that changes with the build.
find_program(QB_RSVG_CONVERT rsvg-convert REQUIRED)
add_custom_command(TARGET quillbox-trek POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${QB_WEB_OUT}/quillbox-trek.html ${QB_WEB_OUT}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${QB_WEB_DIR}/page.js ${QB_WEB_DIR}/manifest.webmanifest ${QB_WEB_DIR}/icon.svg
          ${QB_WEB_OUT}/
  COMMAND ${QB_RSVG_CONVERT} -w 192 -h 192 -o ${QB_WEB_OUT}/icon-192.png ${QB_WEB_DIR}/icon.svg
  COMMAND ${QB_RSVG_CONVERT} -w 512 -h 512 -o ${QB_WEB_OUT}/icon-512.png ${QB_WEB_DIR}/icon.svg
  COMMAND ${CMAKE_COMMAND} -DOUT=${QB_WEB_OUT} -DTEMPLATE=${QB_WEB_DIR}/sw.js -P ${QB_WEB_DIR}/stamp_service_worker.cmake
  VERBATIM)
