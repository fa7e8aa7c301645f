# Country flags (4:3) of the language catalogue, taken from the flag-icons
# package (MIT) that scripts/bootstrap installs, and compiled into the target
# as ":/flags/<country>.svg" (VOCABY_DATA_PREFIX: see the top CMakeLists.txt).

# Every flag country of the language catalogue, and "un" for "All".
set(VOCABY_FLAG_COUNTRIES
  af al am az ba bd bg by cn cz de dk ee es et fi fr gb ge gr hr ht hu id ie il in ir is it jp ke kg kh kr kz la lk ls lt lu lv mg mk mm mn mt mw my ng nl no np nz ph pk pl pt ro rs ru rw sa se si sk so th tj tm tr ua un us uz va vn ws za zw)

function(vocaby_add_flags target)
  set(source_dir "${VOCABY_DATA_PREFIX}/node_modules/flag-icons/flags/4x3")
  if(NOT EXISTS "${source_dir}/un.svg")
    message(FATAL_ERROR "Flag pictures not found in ${source_dir}: run scripts/bootstrap")
  endif()
  set(flag_files "")
  foreach(country ${VOCABY_FLAG_COUNTRIES})
    configure_file("${source_dir}/${country}.svg" "${CMAKE_CURRENT_BINARY_DIR}/flags/${country}.svg" COPYONLY)
    list(APPEND flag_files "${CMAKE_CURRENT_BINARY_DIR}/flags/${country}.svg")
  endforeach()
  qt_add_resources(${target} app_flags PREFIX /flags BASE "${CMAKE_CURRENT_BINARY_DIR}/flags"
    FILES ${flag_files})
endfunction()
