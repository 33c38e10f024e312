# Helpers for device modules: libraries that the platform loads by name and
# resolves by export ordinal, as the device's loader does.

# nimbrel_ordinal_module(target DEF file.def SOURCES ...)
# Builds a shared library named <target>.so whose functions are reachable only
# through the ordinal table generated from the .def file.
function(nimbrel_ordinal_module target)
    cmake_parse_arguments(ARG "" "DEF;OUTPUT_DIRECTORY" "SOURCES" ${ARGN})
    # The generator runs in the build folder: a relative .def path is taken
    # from the calling source folder.
    get_filename_component(def "${ARG_DEF}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    set(table "${CMAKE_CURRENT_BINARY_DIR}/${target}_ordinals.cpp")
    add_custom_command(
        OUTPUT "${table}"
        COMMAND nimbrel-deftable "${def}" "${table}"
        DEPENDS nimbrel-deftable "${def}"
        COMMENT "Generating the ordinal table of ${target}"
        VERBATIM)
    add_library(${target} SHARED ${ARG_SOURCES} "${table}")
    set_target_properties(${target} PROPERTIES
        PREFIX ""
        SUFFIX ".so"
        C_VISIBILITY_PRESET hidden
        CXX_VISIBILITY_PRESET hidden
        VISIBILITY_INLINES_HIDDEN ON)
    if(ARG_OUTPUT_DIRECTORY)
        set_target_properties(${target} PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${ARG_OUTPUT_DIRECTORY}")
    endif()
    target_link_libraries(${target} PRIVATE nimbrel-platform)
    nimbrel_target_defaults(${target})
endfunction()
