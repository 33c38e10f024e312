# Values of the product that each build may set differently: the vendor's
# support contact and web address. They reach the code as compile
# definitions (narrow string literals; the code makes them UTF-16 by
# concatenating them with a u"" literal), so no vendor value is written into
# the sources.

set(NIMBREL_SUPPORT_NAME "Nimbrel Support" CACHE STRING "Display name of the vendor's support contact")
set(NIMBREL_SUPPORT_ADDRESS "support@nimbrel.example" CACHE STRING "E-mail address of the vendor's support contact")
set(NIMBREL_VENDOR_WEB "http://www.nimbrel.example" CACHE STRING "The vendor's web address, without a trailing slash")

# The values become C string literals: refuse what would end or escape one,
# and a support contact that would not make "Name <address>".
foreach(variable NIMBREL_SUPPORT_NAME NIMBREL_SUPPORT_ADDRESS NIMBREL_VENDOR_WEB)
    if("${${variable}}" STREQUAL "")
        message(FATAL_ERROR "${variable} must not be empty")
    endif()
    if("${${variable}}" MATCHES "[\"\\\\\n]")
        message(FATAL_ERROR "${variable} must not contain a double quote, a backslash or a line break")
    endif()
endforeach()
if("${NIMBREL_SUPPORT_NAME}${NIMBREL_SUPPORT_ADDRESS}" MATCHES "[<>]")
    message(FATAL_ERROR "NIMBREL_SUPPORT_NAME and NIMBREL_SUPPORT_ADDRESS must not contain angle brackets")
endif()

# nimbrel_vendor_definitions(target): the values as compile definitions of
# the target.
function(nimbrel_vendor_definitions target)
    target_compile_definitions(${target} PRIVATE
        "NIMBREL_SUPPORT_NAME=\"${NIMBREL_SUPPORT_NAME}\""
        "NIMBREL_SUPPORT_ADDRESS=\"${NIMBREL_SUPPORT_ADDRESS}\""
        "NIMBREL_VENDOR_WEB=\"${NIMBREL_VENDOR_WEB}\"")
endfunction()
