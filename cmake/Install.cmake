# Installation on Linux: the executable, its desktop entry (the handler of the kelvadore: sign-in callback) and the
# hicolor icons. One file, three uses:
#
#   include(cmake/Install.cmake)      after the executable target exists: the install() rules
#   (during `cmake --install`)        writes the desktop entry with the prefix the install runs with
#   cmake -DVADIVARI_EXECUTABLE=<program> -DVADIVARI_XDG_DATA_HOME=<dir> -DVADIVARI_XDG_CONFIG_HOME=<dir> \
#         -P cmake/Install.cmake      registers <program> as the kelvadore: handler in those folders only (tests)

set(VADIVARI_APP_ID "ai.kelvadore.chat")
set(VADIVARI_SCHEME_HANDLER "x-scheme-handler/kelvadore")
get_filename_component(_vadivari_repo "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(VADIVARI_DESKTOP_TEMPLATE "${_vadivari_repo}/config/linux/${VADIVARI_APP_ID}.desktop.in")

# The program's path as the first word of an Exec key: quoted when it holds a reserved character, then escaped as
# the key's string value, and every "%" doubled so that only the trailing %u is a field code.
function(vadivari_desktop_exec out path)
  if(NOT IS_ABSOLUTE "${path}")
    message(FATAL_ERROR "O caminho do programa tem de ser absoluto: ${path}")
  endif()
  string(ASCII 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 127 controls)
  string(REGEX MATCH "[${controls}]" control "${path}")
  if(NOT control STREQUAL "")
    message(FATAL_ERROR "O caminho do programa tem caracteres de controlo e não pode ir para a entrada do ambiente de trabalho.")
  endif()
  set(arg "${path}")
  string(REGEX MATCH "[] \"'\\\\><~|&;$*?#()`[]" reserved "${arg}")
  if(NOT reserved STREQUAL "")
    string(REPLACE "\\" "\\\\" arg "${arg}")
    string(REPLACE "\"" "\\\"" arg "${arg}")
    string(REPLACE "`" "\\`" arg "${arg}")
    string(REPLACE "$" "\\$" arg "${arg}")
    set(arg "\"${arg}\"")
  endif()
  string(REPLACE "\\" "\\\\" arg "${arg}")
  string(REPLACE "%" "%%" arg "${arg}")
  set(${out} "${arg}" PARENT_SCOPE)
endfunction()

function(vadivari_write_desktop_entry program file)
  vadivari_desktop_exec(VADIVARI_DESKTOP_EXEC "${program}")
  configure_file("${VADIVARI_DESKTOP_TEMPLATE}" "${file}" @ONLY)
endfunction()

# Makes the entry the default handler of the scheme in the given configuration folder, through xdg-mime when it is
# there (told to behave as outside any desktop, so it writes only that folder's mimeapps.list), else directly.
function(vadivari_set_default_handler data_home config_home)
  find_program(_xdg_mime xdg-mime)
  if(_xdg_mime)
    execute_process(
      COMMAND "${CMAKE_COMMAND}" -E env "XDG_DATA_HOME=${data_home}" "XDG_CONFIG_HOME=${config_home}"
              "XDG_CURRENT_DESKTOP=X-Generic" "${_xdg_mime}" default "${VADIVARI_APP_ID}.desktop" "${VADIVARI_SCHEME_HANDLER}"
      RESULT_VARIABLE result)
    if(result EQUAL 0)
      return()
    endif()
  endif()
  set(list_file "${config_home}/mimeapps.list")
  set(line "${VADIVARI_SCHEME_HANDLER}=${VADIVARI_APP_ID}.desktop")
  if(EXISTS "${list_file}")
    file(READ "${list_file}" text)
  else()
    set(text "")
  endif()
  string(FIND "${text}" "[Default Applications]" at)
  if(at EQUAL -1)
    string(APPEND text "[Default Applications]\n${line}\n")
  else()
    string(REPLACE "[Default Applications]" "[Default Applications]\n${line}" text "${text}")
  endif()
  file(WRITE "${list_file}" "${text}")
endfunction()

if(VADIVARI_INSTALL_STEP STREQUAL "desktop-entry")
  # Runs inside the install script, where CMAKE_INSTALL_PREFIX is the prefix of this install (--prefix included).
  set(entry "${VADIVARI_INSTALL_WORK_DIR}/${VADIVARI_APP_ID}.desktop")
  vadivari_write_desktop_entry("${CMAKE_INSTALL_PREFIX}/${VADIVARI_INSTALL_BINDIR}/vadivari" "${entry}")
  file(INSTALL DESTINATION "${CMAKE_INSTALL_PREFIX}/${VADIVARI_INSTALL_DATADIR}/applications" TYPE FILE FILES "${entry}")
  return()
endif()

if(CMAKE_SCRIPT_MODE_FILE)
  # Tests: both folders must be named, so the user's own data and configuration are never touched.
  foreach(required VADIVARI_EXECUTABLE VADIVARI_XDG_DATA_HOME VADIVARI_XDG_CONFIG_HOME)
    if(NOT DEFINED ${required} OR "${${required}}" STREQUAL "")
      message(FATAL_ERROR "Falta -D${required}=<valor>.")
    endif()
  endforeach()
  set(applications "${VADIVARI_XDG_DATA_HOME}/applications")
  file(MAKE_DIRECTORY "${applications}" "${VADIVARI_XDG_CONFIG_HOME}")
  vadivari_write_desktop_entry("${VADIVARI_EXECUTABLE}" "${applications}/${VADIVARI_APP_ID}.desktop")
  find_program(_update_database update-desktop-database)
  if(_update_database)
    execute_process(COMMAND "${_update_database}" "${applications}")
  endif()
  vadivari_set_default_handler("${VADIVARI_XDG_DATA_HOME}" "${VADIVARI_XDG_CONFIG_HOME}")
  return()
endif()

if(NOT TARGET vadivari)
  return()
endif()

include(GNUInstallDirs)

install(TARGETS vadivari RUNTIME DESTINATION "${CMAKE_INSTALL_BINDIR}")

install(CODE "
  set(VADIVARI_INSTALL_STEP desktop-entry)
  set(VADIVARI_INSTALL_WORK_DIR \"${CMAKE_CURRENT_BINARY_DIR}/desktop-entry\")
  set(VADIVARI_INSTALL_BINDIR \"${CMAKE_INSTALL_BINDIR}\")
  set(VADIVARI_INSTALL_DATADIR \"${CMAKE_INSTALL_DATADIR}\")
  include(\"${CMAKE_CURRENT_LIST_FILE}\")
")

set(_vadivari_icons "${_vadivari_repo}/config/icons")
foreach(pair "32x32.png:32x32" "128x128.png:128x128" "128x128@2x.png:256x256")
  string(REPLACE ":" ";" pair "${pair}")
  list(GET pair 0 source)
  list(GET pair 1 size)
  install(FILES "${_vadivari_icons}/${source}"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}/apps"
          RENAME "${VADIVARI_APP_ID}.png")
endforeach()

# Debian's documentation files: the copyright, the changelog and the manual page, compressed as Debian wants
# (gzip -9n, so the same sources give the same bytes). The changelog's date honours SOURCE_DATE_EPOCH.
find_program(VADIVARI_GZIP gzip REQUIRED)
function(vadivari_gzip_file source target)
  execute_process(COMMAND "${VADIVARI_GZIP}" -9nc "${source}" OUTPUT_FILE "${target}" RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "Não foi possível comprimir ${source}.")
  endif()
endfunction()

set(_vadivari_docs "${CMAKE_CURRENT_BINARY_DIR}/package-docs")
file(MAKE_DIRECTORY "${_vadivari_docs}")
string(TIMESTAMP VADIVARI_CHANGELOG_DATE "%a, %d %b %Y %H:%M:%S +0000" UTC)
configure_file("${_vadivari_repo}/config/linux/changelog.in" "${_vadivari_docs}/changelog" @ONLY)
set(VADIVARI_VERSION "${PROJECT_VERSION}")
set(VADIVARI_APP_DATA "${VADIVARI_APP_ID}")
configure_file("${_vadivari_repo}/config/linux/vadivari.1" "${_vadivari_docs}/vadivari.1" @ONLY)
vadivari_gzip_file("${_vadivari_docs}/changelog" "${_vadivari_docs}/changelog.gz")
vadivari_gzip_file("${_vadivari_docs}/vadivari.1" "${_vadivari_docs}/vadivari.1.gz")
install(FILES "${_vadivari_repo}/config/linux/copyright" "${_vadivari_docs}/changelog.gz"
        DESTINATION "${CMAKE_INSTALL_DOCDIR}")
install(FILES "${_vadivari_docs}/vadivari.1.gz" DESTINATION "${CMAKE_INSTALL_MANDIR}/man1")
