# Read by cpack when it makes a package: the package carries the version the program of the
# build was compiled with (written by cmake/WersjaProgramu.cmake at each build), not the one
# of the last configuration, which a later commit leaves behind.
if(NOT EXISTS "${CPACK_KOLVERA_PLIK_WERSJI}")
  message(FATAL_ERROR "No ${CPACK_KOLVERA_PLIK_WERSJI}: build the program before packing it.")
endif()
file(STRINGS "${CPACK_KOLVERA_PLIK_WERSJI}" CPACK_PACKAGE_VERSION LIMIT_COUNT 1)
