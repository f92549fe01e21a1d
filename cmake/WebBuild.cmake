# The web interface is always rebuilt from web/ into the dist folder, with the same service URL as the native
# side; nothing generated is committed. Target `web_dist` is up to date when its stamp is newer than every source.
find_program(NPM_EXECUTABLE npm REQUIRED)
file(GLOB_RECURSE VADIVARI_WEB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/*.ts ${CMAKE_SOURCE_DIR}/web/*.tsx ${CMAKE_SOURCE_DIR}/web/*.css
  ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.json
  ${CMAKE_SOURCE_DIR}/web/*.svg ${CMAKE_SOURCE_DIR}/web/*.png ${CMAKE_SOURCE_DIR}/web/*.ico)
list(FILTER VADIVARI_WEB_SOURCES EXCLUDE REGEX "/node_modules/|\\.test\\.tsx?$")
set(VADIVARI_WEB_STAMP ${CMAKE_BINARY_DIR}/web_dist.stamp)
add_custom_command(
  OUTPUT ${VADIVARI_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env VADIVARI_SERVICE_URL=${VADIVARI_SERVICE_URL} VADIVARI_DIST_DIR=${VADIVARI_DIST_DIR}
          ${NPM_EXECUTABLE} run --silent build
  COMMAND ${CMAKE_COMMAND} -E touch ${VADIVARI_WEB_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web
  DEPENDS ${VADIVARI_WEB_SOURCES}
  COMMENT "Building the web interface into ${VADIVARI_DIST_DIR}"
  VERBATIM)
add_custom_target(web_dist DEPENDS ${VADIVARI_WEB_STAMP})
