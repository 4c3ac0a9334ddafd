# cmake -DIN_DIR=<dir> -DTAGS=<tag,tag...> -DOUT=<file.cpp> -P embed_translations.cmake
#
# Writes a C++ source that holds each <tag>.json of IN_DIR as a byte array. Every file
# must be a JSON object whose values are all strings; anything else stops the build
# here, with the file named, rather than at run time.

if(NOT IN_DIR OR NOT TAGS OR NOT OUT)
  message(FATAL_ERROR "embed_translations.cmake needs IN_DIR, TAGS and OUT")
endif()

string(REPLACE "," ";" TAGS "${TAGS}")
set(arrays "")
set(entries "")
set(index 0)
foreach(tag IN LISTS TAGS)
  set(file ${IN_DIR}/${tag}.json)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "Translation table ${file} is missing")
  endif()

  file(READ ${file} text)
  string(JSON type ERROR_VARIABLE error TYPE "${text}")
  if(error)
    message(FATAL_ERROR "Translation table ${file} is not valid JSON: ${error}")
  endif()
  if(NOT type STREQUAL "OBJECT")
    message(FATAL_ERROR "Translation table ${file} must be a JSON object, not ${type}")
  endif()
  string(JSON count LENGTH "${text}")
  math(EXPR last "${count} - 1")
  if(count GREATER 0)
    foreach(i RANGE ${last})
      string(JSON key MEMBER "${text}" ${i})
      string(JSON valueType TYPE "${text}" "${key}")
      if(NOT valueType STREQUAL "STRING")
        message(FATAL_ERROR "Translation table ${file}: the value of \"${key}\" is ${valueType}, not a string")
      endif()
    endforeach()
  endif()

  file(READ ${file} hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char kTable${index}[] = {\n    ${bytes}\n};\n\n")
  string(APPEND entries "    {\"${tag}\", std::string_view(reinterpret_cast<const char*>(kTable${index}), ${size})},\n")
  math(EXPR index "${index} + 1")
endforeach()

set(content "// Generated from the translation tables; do not edit.\n\n")
string(APPEND content "#include \"model/i18n/EmbeddedTranslations.h\"\n\n")
string(APPEND content "namespace luxa::model {\n\nnamespace {\n\n${arrays}")
string(APPEND content "const EmbeddedTranslation kTables[] = {\n${entries}};\n\n}  // namespace\n\n")
string(APPEND content "std::span<const EmbeddedTranslation> embeddedTranslations() {\n    return kTables;\n}\n\n")
string(APPEND content "}  // namespace luxa::model\n")

# Rewrite only on change so that an unchanged table does not rebuild the module.
if(EXISTS ${OUT})
  file(READ ${OUT} previous)
  if(previous STREQUAL content)
    return()
  endif()
endif()
file(WRITE ${OUT} "${content}")
