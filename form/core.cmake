# The core (the model and the form) as one static library `core`, for the faces that are
# projects of their own and cross-built (the page's, the Windows program's): their flags
# stay apart from the desktop's, and every such build proves the core needs no Qt. Only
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

add_library(core STATIC ${calc_sources} ${form_sources})
target_include_directories(core PUBLIC "${carnot_root}")
target_include_directories(core SYSTEM PUBLIC "${carnot_host_include}")
target_compile_options(core PUBLIC -Wall -Wextra -Wpedantic)
