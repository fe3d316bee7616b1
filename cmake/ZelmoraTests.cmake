# zelmora_gtest(name SOURCES ... LIBS ...): a GoogleTest executable registered with CTest.
function(zelmora_gtest name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE GTest::gtest_main apoio_testes ${ARG_LIBS})
  add_test(NAME ${name} COMMAND ${name})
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
