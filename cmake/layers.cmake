# dabble_game_layers(<layer> ...): the game's folders from the bottom up. A folder's files may
# include engine headers, their own folder's and those of folders listed before it; configuring
# stops at an include that climbs up a layer, naming the file and the include.
# DABBLE_LAYER_EXCEPTIONS holds "<file>|<included header>" or "<folder>|<included header>" pairs
# that are allowed to climb.
function(dabble_game_layers)
  set(rank 0)
  foreach(layer ${ARGN})
    set(rank_${layer} ${rank})
    math(EXPR rank "${rank} + 1")
  endforeach()
  set(problems "")
  foreach(layer ${ARGN})
    file(GLOB files ${CMAKE_SOURCE_DIR}/game/${layer}/*.h ${CMAKE_SOURCE_DIR}/game/${layer}/*.cpp)
    foreach(path ${files})
      file(RELATIVE_PATH rel ${CMAKE_SOURCE_DIR} ${path})
      file(STRINGS ${path} includes REGEX "^#include \"game/[a-z_]+/")
      foreach(line ${includes})
        string(REGEX REPLACE "^#include \"(game/([a-z_]+)/[^\"]+)\".*" "\\1;\\2" parts "${line}")
        list(GET parts 0 header)
        list(GET parts 1 target)
        if(NOT DEFINED rank_${target})
          string(APPEND problems "\n  ${rel}: includes ${header} from a folder with no layer")
        elseif(rank_${target} GREATER rank_${layer}
               AND NOT "${rel}|${header}" IN_LIST DABBLE_LAYER_EXCEPTIONS
               AND NOT "${layer}|${header}" IN_LIST DABBLE_LAYER_EXCEPTIONS)
          string(APPEND problems "\n  ${rel}: includes ${header}, a layer above game/${layer}")
        endif()
      endforeach()
    endforeach()
  endforeach()
  if(problems)
    message(FATAL_ERROR "game layers climbed:${problems}")
  endif()
endfunction()
