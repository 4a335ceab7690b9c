# Writes the bash completion from its template, with the values of --format
# as the program lists them.
# Usage: cmake -DPROGRAM=... -DTEMPLATE=... -DOUTPUT=... -P make_completion.cmake
execute_process(COMMAND ${PROGRAM} --list-formats
                OUTPUT_VARIABLE formats RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR formats STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --list-formats failed")
endif()
string(STRIP "${formats}" formats)
string(REPLACE "\n" " " VELKARO_FORMATS "${formats}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
