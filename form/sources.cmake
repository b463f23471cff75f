# The form's sources, for every build of it: the desktop's (this folder's CMakeLists.txt),
# the page's and the Windows program's, which are projects of their own.
set(form_sources
    ${CMAKE_CURRENT_LIST_DIR}/rules.cpp ${CMAKE_CURRENT_LIST_DIR}/rules.h
    ${CMAKE_CURRENT_LIST_DIR}/Calculator.cpp ${CMAKE_CURRENT_LIST_DIR}/Calculator.h
    ${CMAKE_CURRENT_LIST_DIR}/diagram.cpp ${CMAKE_CURRENT_LIST_DIR}/diagram.h
    ${CMAKE_CURRENT_LIST_DIR}/panel.cpp ${CMAKE_CURRENT_LIST_DIR}/panel.h
    ${CMAKE_CURRENT_LIST_DIR}/utf.cpp ${CMAKE_CURRENT_LIST_DIR}/utf.h)
