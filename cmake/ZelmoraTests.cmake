# Where the test run's PostgreSQL leaves its connection string (tests/servidor).
set(ZELMORA_PG_ESTADO ${CMAKE_BINARY_DIR}/test-output/postgres)

# zelmora_no_servidor(test executable args...): the same test once more, on the server store:
# every fixture database on the run's private PostgreSQL instead of a data file.
function(zelmora_no_servidor test)
  add_test(NAME ${test}_servidor COMMAND ${ARGN})
  get_test_property(${test} ENVIRONMENT ambiente)
  if(NOT ambiente)
    set(ambiente "")
  endif()
  list(APPEND ambiente "ZELMORA_TESTE_ARMAZEM=servidor"
       "ZELMORA_TESTE_PG=${ZELMORA_PG_ESTADO}/conexao")
  set_tests_properties(${test}_servidor PROPERTIES ENVIRONMENT "${ambiente}"
                       FIXTURES_REQUIRED servidor_pg)
endfunction()

# zelmora_gtest(name [AMBOS] SOURCES ... LIBS ...): a GoogleTest executable registered with
# CTest; a run with a skipped test (and no failure) ends with 77 and shows as skipped. AMBOS
# registers it for the server store too (name_servidor).
function(zelmora_gtest name)
  cmake_parse_arguments(ARG "AMBOS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest apoio_principal_gtest apoio_testes ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
  if(ARG_AMBOS)
    zelmora_no_servidor(${name} ${name})
    set_tests_properties(${name}_servidor PROPERTIES SKIP_RETURN_CODE 77)
  endif()
endfunction()

# zelmora_ferramenta_ausente(name TOOL PACKAGE LABELS...): in place of a test that cannot be
# registered without TOOL: skipped, or under CI a failure naming it.
function(zelmora_ferramenta_ausente name ferramenta pacote)
  add_test(NAME ${name} COMMAND bash ${PROJECT_SOURCE_DIR}/tests/apoio/ferramenta_ausente.sh
                                ${ferramenta} ${pacote})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77 LABELS "${ARGN}")
endfunction()

# zelmora_qt_test(name [AMBOS] SOURCES ... LIBS ...): a Qt Test executable (offscreen, pt-BR set up by
# ZELMORA_QTEST_MAIN) registered with CTest.
function(zelmora_qt_test name)
  cmake_parse_arguments(ARG "AMBOS" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE Qt6::Test apoio_testes_qt ${ARG_LIBS})
  zelmora_cabecalhos_qt(${name})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(ARG_AMBOS)
    zelmora_no_servidor(${name} ${name})
  endif()
endfunction()

# zelmora_cabecalhos_qt(target): the target's files start from the Qt headers apoio_testes_qt
# precompiled once (Qt Test and Qt Widgets take seconds to read in every file otherwise). A
# file must still include what it uses: a build with CMAKE_DISABLE_PRECOMPILE_HEADERS=ON
# checks that.
function(zelmora_cabecalhos_qt target)
  target_precompile_headers(${target} REUSE_FROM apoio_testes_qt)
endfunction()
