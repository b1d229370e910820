# -DMORVELTA_SANITIZER=address (ASan with UBSan) or thread (TSan), for every target of a build tree.
set (MORVELTA_SANITIZER "" CACHE STRING "Sanitizer for the whole build: address or thread")

if (MORVELTA_SANITIZER STREQUAL "address")
    add_compile_options (-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    add_link_options (-fsanitize=address,undefined)
elseif (MORVELTA_SANITIZER STREQUAL "thread")
    add_compile_options (-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options (-fsanitize=thread)
elseif (NOT MORVELTA_SANITIZER STREQUAL "")
    message (FATAL_ERROR "MORVELTA_SANITIZER must be address, thread or empty")
endif()
