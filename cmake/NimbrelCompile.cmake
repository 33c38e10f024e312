# Compile settings shared by every target of the project.

add_library(nimbrel_warnings INTERFACE)
target_compile_options(nimbrel_warnings INTERFACE -Wall -Wextra)

if(NIMBREL_SANITIZE)
    add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options(-fsanitize=address,undefined)
endif()

# nimbrel_target_defaults(target): warnings for our own code.
function(nimbrel_target_defaults target)
    target_link_libraries(${target} PRIVATE nimbrel_warnings)
endfunction()
