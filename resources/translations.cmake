# Chinese and English translations: every resources/translations/*.ts is compiled to .qm and
# embedded under :/translations/. Each area keeps its own pair of files (<area>_zh_CN.ts,
# <area>_en_US.ts); the language loader installs every file of the chosen language.
# The .ts files are updated by hand with lupdate, never by the build.
file(GLOB TARVO_TS_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/translations/*.ts)
set(TARVO_QM_FILES)
if(TARVO_TS_FILES)
  set_source_files_properties(${TARVO_TS_FILES} PROPERTIES OUTPUT_LOCATION ${CMAKE_CURRENT_BINARY_DIR}/translations)
  qt5_add_translation(TARVO_QM_FILES ${TARVO_TS_FILES})
endif()
set(_qrc "<RCC><qresource prefix=\"/translations\">\n")
foreach(qm ${TARVO_QM_FILES})
  get_filename_component(_name ${qm} NAME)
  string(APPEND _qrc "  <file alias=\"${_name}\">${qm}</file>\n")
endforeach()
string(APPEND _qrc "</qresource></RCC>\n")
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/tarvo_translations.qrc.in "${_qrc}")
configure_file(${CMAKE_CURRENT_BINARY_DIR}/tarvo_translations.qrc.in ${CMAKE_CURRENT_BINARY_DIR}/tarvo_translations.qrc COPYONLY)
qt5_add_resources(TARVO_TRANSLATION_RCC ${CMAKE_CURRENT_BINARY_DIR}/tarvo_translations.qrc OPTIONS -name tarvo_translations)
target_sources(tarvo_resources PRIVATE ${TARVO_TRANSLATION_RCC} ${TARVO_QM_FILES})
