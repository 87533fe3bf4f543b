# The man page as installed: compressed with gzip -9n, without a timestamp, so
# that the same sources give the same bytes.
set(TENKARO_MAN_PAGE ${CMAKE_BINARY_DIR}/Tenkaro-13.1.gz)
add_custom_command(OUTPUT ${TENKARO_MAN_PAGE}
    COMMAND gzip -9nc ${CMAKE_SOURCE_DIR}/app/Tenkaro-13.1 > ${TENKARO_MAN_PAGE}
    DEPENDS app/Tenkaro-13.1)
add_custom_target(tenkaro13_docs ALL DEPENDS ${TENKARO_MAN_PAGE})
