# Compile options shared by every target of the project: luxa_target_options(<target>).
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

function(luxa_target_options target)
  target_link_libraries(${target} PRIVATE luxa_options)
endfunction()
