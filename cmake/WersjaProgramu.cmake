# Run by the build at every build (cmake -P): the version of what is built. The release's number
# (major and minor, project() in CMakeLists.txt) and, as the revision, the number of commits in
# the history of the sources: every later commit is built with a higher version, so that its
# package installs over the one before and the update check finds it newer.
#   ZRODLA   the source folder
#   WYDANIE  the release's number, such as 1.0
#   REWIZJA  the revision given by hand, for sources without their history; empty: counted
#   WYJSCIE  the folder of the two files written: WersjaKompilacji.h (for the program) and
#            wersja.txt (for the package); each is rewritten only when its content changes, so
#            that an unchanged version compiles nothing again.

if(REWIZJA STREQUAL "")
  set(REWIZJA 0)
  set(powod "")
  find_program(GIT_PROGRAM git)
  if(NOT GIT_PROGRAM)
    set(powod "no git")
  else()
    # The sources' own history only: a folder of sources unpacked inside another repository
    # must not count that one's commits.
    execute_process(COMMAND ${GIT_PROGRAM} -C ${ZRODLA} rev-parse --show-toplevel
                    OUTPUT_VARIABLE korzen RESULT_VARIABLE blad
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(NOT blad EQUAL 0)
      set(powod "the sources have no git history")
    else()
      file(REAL_PATH "${korzen}" korzen)
      file(REAL_PATH "${ZRODLA}" zrodla)
      execute_process(COMMAND ${GIT_PROGRAM} -C ${ZRODLA} rev-parse --is-shallow-repository
                      OUTPUT_VARIABLE plytkie OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
      if(NOT korzen STREQUAL zrodla)
        set(powod "the sources have no git history of their own")
      elseif(NOT plytkie STREQUAL "false")
        # A shallow clone counts only the commits it holds.
        set(powod "a shallow clone (git fetch --unshallow gives the history)")
      else()
        execute_process(COMMAND ${GIT_PROGRAM} -C ${ZRODLA} rev-list --count HEAD
                        OUTPUT_VARIABLE liczba RESULT_VARIABLE blad
                        OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        if(blad EQUAL 0 AND liczba MATCHES "^[0-9]+$")
          set(REWIZJA ${liczba})
        else()
          set(powod "git rev-list failed")
        endif()
      endif()
    endif()
  endif()
  if(NOT powod STREQUAL "")
    message(WARNING "Kolvera: ${powod}; this build is numbered ${WYDANIE}.0, below every build "
                    "from the history. Give its revision with -DKOLVERA_REWIZJA=<number>.")
  endif()
elseif(NOT REWIZJA MATCHES "^[0-9]+$")
  message(FATAL_ERROR "KOLVERA_REWIZJA is not a number: ${REWIZJA}")
endif()

set(wersja "${WYDANIE}.${REWIZJA}")
file(CONFIGURE OUTPUT ${WYJSCIE}/WersjaKompilacji.h
     CONTENT "// Written by the build (cmake/WersjaProgramu.cmake).\n#define KOLVERA_WERSJA \"${wersja}\"\n")
file(CONFIGURE OUTPUT ${WYJSCIE}/wersja.txt CONTENT "${wersja}\n")
