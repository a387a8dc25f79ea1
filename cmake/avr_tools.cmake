# The AVR compiler and simavr's library, for what tries the exported player on a board; and the
# program that reads a simulated board's UART with the cycle of each byte. TARVIK_AVR_TOOLS is ON
# when all of them were found.
find_program(TARVIK_AVR_GCC avr-gcc)
find_program(TARVIK_AVR_GXX avr-g++)
find_program(TARVIK_AVR_SIZE avr-size)
find_program(TARVIK_AVR_NM avr-nm)
find_path(TARVIK_SIMAVR_INCLUDE sim_avr.h PATH_SUFFIXES simavr)
find_library(TARVIK_SIMAVR_LIBRARY simavr)
if(TARVIK_AVR_GCC AND TARVIK_AVR_GXX AND TARVIK_AVR_SIZE AND TARVIK_AVR_NM AND TARVIK_SIMAVR_INCLUDE
   AND TARVIK_SIMAVR_LIBRARY)
  set(TARVIK_AVR_TOOLS ON)
  if(NOT TARGET uart_times)
    add_executable(uart_times ${PROJECT_SOURCE_DIR}/tests/avr/uart_times.cpp)
    target_include_directories(uart_times SYSTEM PRIVATE ${TARVIK_SIMAVR_INCLUDE})
    target_link_libraries(uart_times PRIVATE ${TARVIK_SIMAVR_LIBRARY})
  endif()
else()
  set(TARVIK_AVR_TOOLS OFF)
endif()
