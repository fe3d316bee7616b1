# zelmora_gtest(name SOURCES ... LIBS ...): a GoogleTest executable registered with CTest; a
# run with a skipped test (and no failure) ends with 77 and shows as skipped.
function(zelmora_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES} ${PROJECT_SOURCE_DIR}/tests/support/PrincipalGtest.cpp)
  target_link_libraries(${name} PRIVATE GTest::gtest apoio_testes ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endfunction()

# zelmora_ferramenta_ausente(name TOOL PACKAGE LABELS...): in place of a test that cannot be
# registered without TOOL: skipped, or under CI a failure naming it.
function(zelmora_ferramenta_ausente name ferramenta pacote)
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/support/ferramenta_ausente.sh
                                ${ferramenta} ${pacote})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS "${ARGN}")
endfunction()

# zelmora_qt_test(name SOURCES ... LIBS ...): a Qt Test executable (offscreen, pt-BR set up by
# ZELMORA_QTEST_MAIN) registered with CTest.
function(zelmora_qt_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test apoio_testes_qt ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
