# The form's sources, for every build of it: the desktop's (this folder's CMakeLists.txt),
# the page's and the Windows program's, which are projects of their own. The translations
# are compiled in from po/ by form/make_table.py.
get_filename_component(carnot_po "${CMAKE_CURRENT_LIST_DIR}/../po" ABSOLUTE)
file(GLOB carnot_po_files CONFIGURE_DEPENDS "${carnot_po}/*.po")
# Debian's own Python, which has python3-polib, whatever else is first on the PATH.
find_program(CARNOT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
set(carnot_form_dir "${CMAKE_CURRENT_LIST_DIR}")
set(carnot_table_inputs ${CMAKE_CURRENT_LIST_DIR}/make_table.py ${CMAKE_CURRENT_LIST_DIR}/generated.py
    ${CMAKE_CURRENT_LIST_DIR}/words.h ${carnot_po}/carnot.pot ${carnot_po_files})
# Every language's table (form_table), which form_sources carries, for the programs that
# speak them all.
set(form_table ${CMAKE_CURRENT_BINARY_DIR}/translations.cpp)
add_custom_command(
    OUTPUT ${form_table}
    COMMAND ${CARNOT_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_table.py ${CMAKE_CURRENT_LIST_DIR}/words.h ${carnot_po} ${form_table}
    DEPENDS ${carnot_table_inputs}
    COMMENT "Compiling the translations" VERBATIM)
# One language's table alone (translations.CODE.cpp), for a build that speaks only that
# language and Czech, which is the source and always there, in place of form_table; sets
# OUT to the file.
function(carnot_language_table code out)
    set(file ${CMAKE_CURRENT_BINARY_DIR}/translations.${code}.cpp)
    add_custom_command(
        OUTPUT ${file}
        COMMAND ${CARNOT_PYTHON} ${carnot_form_dir}/make_table.py ${carnot_form_dir}/words.h ${carnot_po} ${file} ${code}
        DEPENDS ${carnot_table_inputs}
        COMMENT "Compiling the translations of ${code}" VERBATIM)
    set(${out} ${file} PARENT_SCOPE)
endfunction()
# The typefaces' advance widths, for laying out the translated captions and sizing the
# diagram's words: the files the desktop draws with, which the page and carnot.exe carry
# cut down.
set(carnot_truetype /usr/share/fonts/truetype)
set(carnot_layout_fonts ${carnot_truetype}/liberation/LiberationSansNarrow-Regular.ttf
    ${carnot_truetype}/dejavu/DejaVuSerif.ttf ${carnot_truetype}/dejavu/DejaVuSerif-Italic.ttf
    ${carnot_truetype}/dejavu/DejaVuSans.ttf)
add_custom_command(
    OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/advances.cpp
    COMMAND ${CARNOT_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/make_advances.py
            ${CMAKE_CURRENT_BINARY_DIR}/advances.cpp ${carnot_po} ${carnot_layout_fonts}
    DEPENDS ${CMAKE_CURRENT_LIST_DIR}/make_advances.py ${CMAKE_CURRENT_LIST_DIR}/generated.py ${carnot_layout_fonts}
            ${carnot_po}/carnot.pot ${carnot_po_files}
    COMMENT "Measuring the typefaces" VERBATIM)
set(form_sources
    ${CMAKE_CURRENT_LIST_DIR}/rules.cpp ${CMAKE_CURRENT_LIST_DIR}/rules.h
    ${CMAKE_CURRENT_LIST_DIR}/Calculator.cpp ${CMAKE_CURRENT_LIST_DIR}/Calculator.h
    ${CMAKE_CURRENT_LIST_DIR}/diagram.cpp ${CMAKE_CURRENT_LIST_DIR}/diagram.h
    ${CMAKE_CURRENT_LIST_DIR}/panel.cpp ${CMAKE_CURRENT_LIST_DIR}/panel.h
    ${CMAKE_CURRENT_LIST_DIR}/words.cpp ${CMAKE_CURRENT_LIST_DIR}/words.h
    ${CMAKE_CURRENT_LIST_DIR}/layout.cpp ${CMAKE_CURRENT_LIST_DIR}/layout.h
    ${CMAKE_CURRENT_LIST_DIR}/advances.h ${CMAKE_CURRENT_BINARY_DIR}/advances.cpp
    ${CMAKE_CURRENT_LIST_DIR}/commentary.cpp ${CMAKE_CURRENT_LIST_DIR}/commentary.h
    ${CMAKE_CURRENT_LIST_DIR}/view.cpp ${CMAKE_CURRENT_LIST_DIR}/view.h
    ${CMAKE_CURRENT_LIST_DIR}/stack.cpp ${CMAKE_CURRENT_LIST_DIR}/stack.h
    ${CMAKE_CURRENT_LIST_DIR}/practice.cpp ${CMAKE_CURRENT_LIST_DIR}/practice.h
    ${CMAKE_CURRENT_LIST_DIR}/translations.h ${CMAKE_CURRENT_BINARY_DIR}/translations.cpp
    ${CMAKE_CURRENT_LIST_DIR}/utf.cpp ${CMAKE_CURRENT_LIST_DIR}/utf.h)
