# The translation tables are data files, one JSON object per language, compiled into
# the module as byte arrays so that the program never depends on finding them on disk.
# Included from app/CMakeLists.txt after the `luxa_model` target exists.

set(LUXA_TRANSLATION_DIR ${CMAKE_CURRENT_LIST_DIR}/translations)
# The tables that hold texts of their own, in the order of the translation table.
set(LUXA_TRANSLATION_TAGS zh_Hans en pl zh_Hant)
set(LUXA_TRANSLATION_FILES)
foreach(tag IN LISTS LUXA_TRANSLATION_TAGS)
  list(APPEND LUXA_TRANSLATION_FILES ${LUXA_TRANSLATION_DIR}/${tag}.json)
endforeach()

string(REPLACE ";" "," LUXA_TRANSLATION_TAG_ARG "${LUXA_TRANSLATION_TAGS}")
set(LUXA_TRANSLATION_SOURCE ${CMAKE_CURRENT_BINARY_DIR}/generated/EmbeddedTranslations.cpp)
add_custom_command(
  OUTPUT ${LUXA_TRANSLATION_SOURCE}
  COMMAND ${CMAKE_COMMAND}
    -DIN_DIR=${LUXA_TRANSLATION_DIR}
    -DTAGS=${LUXA_TRANSLATION_TAG_ARG}
    -DOUT=${LUXA_TRANSLATION_SOURCE}
    -P ${CMAKE_CURRENT_LIST_DIR}/embed_translations.cmake
  DEPENDS ${LUXA_TRANSLATION_FILES} ${CMAKE_CURRENT_LIST_DIR}/embed_translations.cmake
  COMMENT "Embedding the translation tables"
  VERBATIM
)
target_sources(luxa_model PRIVATE ${LUXA_TRANSLATION_SOURCE})
