# Numbers outside the range a flag allows, and values a window cannot start with, are refused with a
# plain message and a failing exit status, before anything is played or any window library starts.
set(cases
  "battle,--team,Squire,--seed,-1|a seed is a whole number"
  "battle,--team,Squire,--seed,18446744073709551616|a seed is a whole number"
  "battle,--team,Squire,--seed,1.5|a seed is a whole number"
  "battle,--team,Squire,--turn,0|not in range 1 to 9999"
  "battle,--team,Squire,--turn,715827883|not in range 1 to 9999"
  "battle,--team,Squire,--max-tier,99|the highest the tier schedule reaches"
  "battle,--team,Squire,--coins,-1|not in range 0 to"
  "battle,--team,Squire,--max-turns,0|not in range 1 to"
  "shop,--turn,0|not in range 1 to 9999"
  "shop,--settle,1e9|takes 0 to 600 seconds"
  "shop,--actions,wait 2000000000|a wait takes 0 to 600 seconds"
  "--headless,--runs,0|not in range 1 to"
  "--headless,--max-turns,0|not in range 1 to"
  "--headless,--seed,-1|a seed is a whole number"
  "--window,1280x720x5|--window wants WIDTHxHEIGHT from 160x90 to 16384x16384"
  "--window,99999999999x720|--window wants WIDTHxHEIGHT"
  "--scene,Nowhere|Nowhere not in"
  "--script,/dev/zero|it is not a regular file")
foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(POP_BACK parts expected)
  string(REPLACE "," ";" arguments "${parts}")
  execute_process(COMMAND "${GAME}" ${arguments} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(code EQUAL 0)
    message(SEND_ERROR "tavrinel ${arguments}: exit status 0")
  endif()
  string(FIND "${out}${err}" "${expected}" at)
  if(at EQUAL -1)
    message(SEND_ERROR "tavrinel ${arguments}: no \"${expected}\" in: ${out}${err}")
  endif()
  # The limit is said in plain figures, never as the widest double.
  if("${out}${err}" MATCHES "[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]")
    message(SEND_ERROR "tavrinel ${arguments}: a long number in: ${out}${err}")
  endif()
endforeach()
