# Writes the README for Windows as plain text that Notepad reads on every
# version: UTF-8 with a byte order mark, CR LF line ends.
# Usage: cmake -DINPUT=README.md -DOUTPUT=README.txt -P readme_text.cmake
file(READ ${INPUT} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
string(ASCII 239 187 191 byte_order_mark)
file(WRITE ${OUTPUT} "${byte_order_mark}${text}")
