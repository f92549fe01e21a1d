# The web interface is always rebuilt from web/ into the dist folder, with the same service URL as the native
# side; nothing generated is committed. Target `web_dist` is up to date when its stamp is newer than every source.
find_program(NPM_EXECUTABLE npm)
if(NOT NPM_EXECUTABLE)
  message(FATAL_ERROR "The web interface is built with npm, which is not installed: install Node.js with npm "
                      "(Debian: apt-get install nodejs npm), or configure with -DVADIVARI_BUILD_WEB=OFF and "
                      "-DVADIVARI_DIST_DIR=<a built web interface>.")
endif()
file(GLOB_RECURSE VADIVARI_WEB_SOURCES CONFIGURE_DEPENDS
  ${CMAKE_SOURCE_DIR}/web/*.ts ${CMAKE_SOURCE_DIR}/web/*.tsx ${CMAKE_SOURCE_DIR}/web/*.css
  ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.js ${CMAKE_SOURCE_DIR}/web/*.json
  ${CMAKE_SOURCE_DIR}/web/*.svg ${CMAKE_SOURCE_DIR}/web/*.png ${CMAKE_SOURCE_DIR}/web/*.ico)
list(FILTER VADIVARI_WEB_SOURCES EXCLUDE REGEX "/node_modules/|\\.test\\.tsx?$")
set(VADIVARI_WEB_STAMP ${CMAKE_BINARY_DIR}/web_dist.stamp)

# The web tools come from the lock file: installed when node_modules is missing or older than the lock.
set(VADIVARI_WEB_MODULES_STAMP ${CMAKE_SOURCE_DIR}/web/node_modules/.package-lock.json)
add_custom_command(
  OUTPUT ${VADIVARI_WEB_MODULES_STAMP}
  COMMAND ${NPM_EXECUTABLE} ci --no-audit --no-fund --loglevel=error
  COMMAND ${CMAKE_COMMAND} -E touch ${VADIVARI_WEB_MODULES_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web
  DEPENDS ${CMAKE_SOURCE_DIR}/web/package-lock.json
  COMMENT "Installing the web tools (npm ci)"
  VERBATIM)

add_custom_command(
  OUTPUT ${VADIVARI_WEB_STAMP}
  COMMAND ${CMAKE_COMMAND} -E env VADIVARI_SERVICE_URL=${VADIVARI_SERVICE_URL} VADIVARI_DIST_DIR=${VADIVARI_DIST_DIR}
          ${NPM_EXECUTABLE} run --silent build
  COMMAND ${CMAKE_COMMAND} -E touch ${VADIVARI_WEB_STAMP}
  WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}/web
  DEPENDS ${VADIVARI_WEB_SOURCES} ${VADIVARI_WEB_MODULES_STAMP}
  COMMENT "Building the web interface into ${VADIVARI_DIST_DIR}"
  VERBATIM)
add_custom_target(web_dist DEPENDS ${VADIVARI_WEB_STAMP})
