# Fails when a header matching PROIBIDO reaches one of the sources: each file of PASTAS (the
# sources and headers right inside each folder, '|' between folders) is preprocessed with the
# compiler's -M, on the include path INCLUDES ('|' between folders), and its list of headers
# read. A header that cannot be found on that path fails too: it is not the part's own.
#   cmake -DCOMPILADOR=g++ -DINCLUDES=a|b -DPASTAS=x|y -DPROIBIDO=/sqlite3\.h$ -P this
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" pastas "${PASTAS}")
set(opcoes -std=c++20 -M -x c++)
foreach(pasta ${includes})
  list(APPEND opcoes "-I${pasta}")
endforeach()
set(falhas "")
foreach(pasta ${pastas})
  file(GLOB fontes "${pasta}/*.cpp" "${pasta}/*.h")
  foreach(fonte ${fontes})
    execute_process(COMMAND ${COMPILADOR} ${opcoes} ${fonte} RESULT_VARIABLE rc
                    OUTPUT_VARIABLE dependencias ERROR_VARIABLE erro)
    if(NOT rc EQUAL 0)
      string(APPEND falhas "${fonte}: ${erro}\n")
      continue()
    endif()
    string(REGEX REPLACE "[ \t\r\n\\\\]+" ";" dependencias "${dependencias}")
    foreach(dependencia ${dependencias})
      if(dependencia MATCHES "${PROIBIDO}")
        string(APPEND falhas "${fonte} inclui ${dependencia}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(falhas)
  message(FATAL_ERROR "${falhas}")
endif()
