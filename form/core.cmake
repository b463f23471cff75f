# The core (the model and the form) as one static library `core`, with every language's
# words, for the faces that are projects of their own and cross-built (the page's, the
# Windows program's): their flags stay apart from the desktop's, and every such build proves
# the core needs no Qt. Its objects but the words' table are `core_objects`, compiled once,
# for a program that links one language's table instead (carnot_language_table). Only
# Boost and fast_float are offered from the host, both header-only: the host's whole
# /usr/include would shadow the target's own C library.
get_filename_component(carnot_root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
include("${carnot_root}/calc/sources.cmake")
include("${carnot_root}/form/sources.cmake")

set(carnot_host_include "${CMAKE_BINARY_DIR}/host-include")
file(MAKE_DIRECTORY "${carnot_host_include}")
foreach(library boost fast_float)
    if(EXISTS "/usr/include/${library}")
        file(CREATE_LINK "/usr/include/${library}" "${carnot_host_include}/${library}" SYMBOLIC)
    endif()
endforeach()

set(core_sources ${calc_sources} ${form_sources})
list(REMOVE_ITEM core_sources ${form_table})
add_library(core_objects OBJECT ${core_sources})
target_include_directories(core_objects PUBLIC "${carnot_root}")
target_include_directories(core_objects SYSTEM PUBLIC "${carnot_host_include}")
target_compile_options(core_objects PUBLIC -Wall -Wextra -Wpedantic)
add_library(core STATIC ${form_table})
target_link_libraries(core PUBLIC core_objects)
