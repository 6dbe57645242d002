# The wind engine's readers.
purlex_fuzz_target(ngr LIBS purlex_windengine_core)
purlex_fuzz_target(site_file LIBS purlex_windengine_core)
purlex_fuzz_target(defaults_ini LIBS purlex_windengine_core)
purlex_fuzz_target(ini_file LIBS purlex_windtext)
purlex_fuzz_target(box_numbers LIBS purlex_windtext)
purlex_fuzz_target(shf_file LIBS purlex_windengine_core)
purlex_fuzz_target(map_files LIBS purlex_windengine_core)
purlex_fuzz_target(topo_cache LIBS purlex_windengine_core)
