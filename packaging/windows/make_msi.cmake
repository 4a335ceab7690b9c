# Makes velkaro.msi with wixl from the files in STAGE, telling it the size
# they take installed (in KiB, the uninstall entry's EstimatedSize).
# Usage: cmake -DWIXL=... -DSTAGE=... -DWXS=... -DVERSION=... -DOUTPUT=...
#              -DFILES=velkaro.exe,... -P make_msi.cmake
string(REPLACE "," ";" FILES "${FILES}")
set(bytes 0)
foreach(name IN LISTS FILES)
  file(SIZE ${STAGE}/${name} size)
  math(EXPR bytes "${bytes} + ${size}")
endforeach()
math(EXPR kib "(${bytes} + 1023) / 1024")
# wixl takes the files' sources relative to the folder it runs in.
execute_process(
  COMMAND ${WIXL} -a x64 -D Version=${VERSION} -D EstimatedSize=${kib}
          -o ${OUTPUT} ${WXS}
  WORKING_DIRECTORY ${STAGE} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "wixl failed on ${WXS}")
endif()
