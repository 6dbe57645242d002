# The wind wizard's and the wind programs' readers.
purlex_fuzz_target(roof_tables LIBS purlex_windwizard_core)
purlex_fuzz_target(pxw LIBS purlex_windwizard_core)
purlex_fuzz_target(aerix3_settings LIBS purlex_aerix3_core)
purlex_fuzz_target(version_block LIBS purlex_aerix3_core)
