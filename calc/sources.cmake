# The model's sources, for every build of it: the desktop's (this folder's CMakeLists.txt),
# the page's and the Windows program's, which are projects of their own.
set(calc_sources
    ${CMAKE_CURRENT_LIST_DIR}/EfficiencyModel.cpp ${CMAKE_CURRENT_LIST_DIR}/EfficiencyModel.h
    ${CMAKE_CURRENT_LIST_DIR}/Variant.h
    ${CMAKE_CURRENT_LIST_DIR}/extended.cpp ${CMAKE_CURRENT_LIST_DIR}/extended.h)
