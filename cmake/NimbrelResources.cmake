# Resource scripts compiled by nimbrel-rc (Tools/rc).
#
# nimbrel_resources(<name> SCRIPT file.rc OUTPUT <file name>
#                   [INCLUDES dir...] [DEFINES NAME=VALUE...])
#   Adds the target <name> that compiles the script into the resource file
#   <file name> in the bin folder (a data file such as NimbrelRes.dll); an
#   absolute path puts it there instead.
#
# nimbrel_resources(<target> SCRIPT file.rc EMBED
#                   [INCLUDES dir...] [DEFINES NAME=VALUE...])
#   Compiles the script into a C++ source added to the existing executable or
#   library <target>, whose resources the platform then finds through
#   GetModuleHandleW / its module handle.
#
# The script is recompiled when it or anything it reads (included headers,
# icon images) changes.
function(nimbrel_resources name)
    cmake_parse_arguments(ARG "EMBED" "SCRIPT;OUTPUT" "INCLUDES;DEFINES" ${ARGN})
    if(NOT ARG_SCRIPT)
        message(FATAL_ERROR "nimbrel_resources(${name}): SCRIPT is required")
    endif()
    if(ARG_EMBED AND ARG_OUTPUT)
        message(FATAL_ERROR "nimbrel_resources(${name}): give OUTPUT or EMBED, not both")
    endif()
    if(NOT ARG_EMBED AND NOT ARG_OUTPUT)
        message(FATAL_ERROR "nimbrel_resources(${name}): OUTPUT or EMBED is required")
    endif()
    get_filename_component(script "${ARG_SCRIPT}" ABSOLUTE)
    set(flags "")
    foreach(dir ${ARG_INCLUDES})
        get_filename_component(dir "${dir}" ABSOLUTE)
        list(APPEND flags "-I" "${dir}")
    endforeach()
    foreach(definition ${ARG_DEFINES})
        list(APPEND flags "-D" "${definition}")
    endforeach()

    if(ARG_OUTPUT)
        set(output "${NIMBREL_BIN_DIR}/${ARG_OUTPUT}")
        if(IS_ABSOLUTE "${ARG_OUTPUT}")
            set(output "${ARG_OUTPUT}")
        endif()
        set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${name}.res.d")
        add_custom_command(
            OUTPUT "${output}"
            COMMAND nimbrel-rc ${flags} "${script}" -o "${output}" --depfile "${depfile}"
            DEPENDS nimbrel-rc "${script}"
            DEPFILE "${depfile}"
            COMMENT "Compiling resources ${name}"
            VERBATIM)
        add_custom_target(${name} ALL DEPENDS "${output}")
        return()
    endif()

    set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.cpp")
    set(depfile "${CMAKE_CURRENT_BINARY_DIR}/${name}_resources.d")
    add_custom_command(
        OUTPUT "${source}"
        COMMAND nimbrel-rc ${flags} "${script}" --embed "${source}" --depfile "${depfile}"
        DEPENDS nimbrel-rc "${script}"
        DEPFILE "${depfile}"
        COMMENT "Compiling resources into ${name}"
        VERBATIM)
    target_sources(${name} PRIVATE "${source}")
    # An executable's symbols are not visible to the loader unless exported.
    get_target_property(type ${name} TYPE)
    if(type STREQUAL "EXECUTABLE")
        target_link_options(${name} PRIVATE
            "LINKER:--export-dynamic-symbol=nimbrel_resource_data"
            "LINKER:--export-dynamic-symbol=nimbrel_resource_size")
    endif()
endfunction()
