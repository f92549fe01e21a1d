# vadivari_generate_context(TARGET name DIST dir [DIST_TARGET target DIST_STAMP file]
#                           [SERVICE_URL url] [UPDATER_PUBKEY text] [RELEASE])
#
# A static library holding build_app_context() and embedded_assets() for config/ and the given dist folder, written
# into the build tree by vadivari-context-gen. With DIST_TARGET the dist folder is that target's output (its stamp
# file is the dependency); without it, the folder's files are globbed at configure time (fixtures). The service URL,
# the updater key and the kind of build are the configured ones unless given.
function(vadivari_generate_context)
  cmake_parse_arguments(G "RELEASE" "TARGET;DIST;DIST_TARGET;DIST_STAMP;SERVICE_URL;UPDATER_PUBKEY" "" ${ARGN})
  if(NOT DEFINED G_SERVICE_URL)
    set(G_SERVICE_URL ${VADIVARI_SERVICE_URL})
  endif()
  if(NOT DEFINED G_UPDATER_PUBKEY)
    set(G_UPDATER_PUBKEY "${VADIVARI_UPDATER_PUBKEY}")
  endif()
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${G_TARGET}-generated)
  file(GLOB_RECURSE config_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/config/*)
  if(G_DIST_TARGET)
    set(dist_depends ${G_DIST_STAMP})
  else()
    file(GLOB_RECURSE dist_depends CONFIGURE_DEPENDS ${G_DIST}/*)
  endif()
  set(test_build_flag)
  if(VADIVARI_TEST_BUILD AND NOT G_RELEASE)
    set(test_build_flag --test-build)
  endif()
  add_custom_command(
    OUTPUT ${out}/context_config.cpp ${out}/embedded_assets.cpp ${out}/embedded_assets.bin
    COMMAND vadivari-context-gen
            --config ${CMAKE_SOURCE_DIR}/config --dist ${G_DIST} --out ${out}
            --service-url ${G_SERVICE_URL} --updater-pubkey "${G_UPDATER_PUBKEY}" ${test_build_flag}
    DEPENDS vadivari-context-gen ${config_files} ${dist_depends}
    COMMENT "Generating the application context ${G_TARGET} from ${G_DIST}"
    VERBATIM)
  add_library(${G_TARGET} STATIC ${out}/context_config.cpp ${out}/embedded_assets.cpp)
  # The assembler reads the pool through .incbin; recompile when it changes.
  set_source_files_properties(${out}/embedded_assets.cpp PROPERTIES OBJECT_DEPENDS ${out}/embedded_assets.bin)
  target_link_libraries(${G_TARGET} PUBLIC vv_context_runtime)
  vadivari_warnings(${G_TARGET})
  if(G_DIST_TARGET)
    add_dependencies(${G_TARGET} ${G_DIST_TARGET})
  endif()
endfunction()
