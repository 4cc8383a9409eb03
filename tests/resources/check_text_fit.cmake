# skin-check --text-fit on a small skin: each text that does not read is said once, in the way it
# fails, and nothing is said of those that read. Arguments: SKIN_CHECK, SKIN, RUNTIME_TEXTS.
execute_process(COMMAND ${SKIN_CHECK} --text-fit --runtime-texts ${RUNTIME_TEXTS} ${SKIN}
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT result EQUAL 1)
  message(FATAL_ERROR "skin-check ended with ${result}, not 1:\n${out}\n${err}")
endif()
foreach(expected IN ITEMS
    "clipped illegible.xml too_narrow: needs [0-9]+ px, has 40 px"
    "contrast illegible.xml faint: 1\\.[0-9]+:1"
    "clipped illegible.xml too_low: needs [0-9]+ px, has 20 px"
    "clipped illegible.xml set_later: needs [0-9]+ px, has 24 px"
    "clipped illegible.xml hidden_narrow: needs [0-9]+ px, has 30 px"
    "clipped illegible.xml second_page_narrow: needs [0-9]+ px, has 20 px"
    "clipped illegible.xml cut_below: needs [0-9]+ px, has 6 px"
    "clipped illegible.xml long_item: needs [0-9]+ px, has 60 px"
    "contrast illegible.xml faint_list: 1\\.[0-9]+:1"
    "contrast illegible.xml hot_white_on_white: 1\\.00:1"
    "contrast illegible.xml light_on_image: 1\\.[0-9]+:1"
    "contrast illegible.xml faint_when_hot: 1\\.[0-9]+:1"
    "contrast illegible.xml faint_when_chosen: 1\\.[0-9]+:1")
  if(NOT out MATCHES "${expected}")
    message(FATAL_ERROR "not said: ${expected}\n${out}")
  endif()
endforeach()
foreach(unexpected IN ITEMS " fits:" " first_page:" " fits_above:" " dark_on_image:" " tinted_reads:"
    " box_beside_text:")
  if(out MATCHES "${unexpected}")
    message(FATAL_ERROR "said of a text that reads: ${unexpected}\n${out}")
  endif()
endforeach()
