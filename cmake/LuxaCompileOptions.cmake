# Compile options shared by every target of the project: luxa_target_options(<target>).
option(LUXA_SANITIZE_THREAD "Build with ThreadSanitizer (cannot be combined with LUXA_SANITIZE)" OFF)
if(LUXA_SANITIZE AND LUXA_SANITIZE_THREAD)
  message(FATAL_ERROR "LUXA_SANITIZE and LUXA_SANITIZE_THREAD exclude each other: use the asan or the tsan preset")
endif()

add_library(luxa_options INTERFACE)
target_compile_options(luxa_options INTERFACE -Wall -Wextra -Wpedantic)
if(LUXA_WARNINGS_AS_ERRORS)
  target_compile_options(luxa_options INTERFACE -Werror)
endif()
if(LUXA_SANITIZE)
  target_compile_options(luxa_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(luxa_options INTERFACE -fsanitize=address,undefined)
endif()
if(LUXA_SANITIZE_THREAD)
  target_compile_options(luxa_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(luxa_options INTERFACE -fsanitize=thread)
endif()

function(luxa_target_options target)
  target_link_libraries(${target} PRIVATE luxa_options)
endfunction()
