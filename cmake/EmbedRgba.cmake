# cmake -DIN=icon.rgba -DOUT=file.cpp -DSIZE=64 -P EmbedRgba.cmake
# Writes the window icon's straight RGBA pixels as a C++ array for the desktop program.
file(READ ${IN} hex HEX)
string(LENGTH "${hex}" length)
math(EXPR expected "${SIZE} * ${SIZE} * 8")
if(NOT length EQUAL expected)
  message(FATAL_ERROR "${IN}: expected ${SIZE} x ${SIZE} RGBA pixels")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x..,){32})" "\\1\n" bytes "${bytes}")
file(WRITE ${OUT}.tmp "// Generated from the icon drawing; do not edit.\n"
  "extern const unsigned char kSkyrendWindowIcon[] = {\n${bytes}};\n"
  "extern const int kSkyrendWindowIconSize = ${SIZE};\n")
file(RENAME ${OUT}.tmp ${OUT})
