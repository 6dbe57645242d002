# The wind engine's readers.
purlex_fuzz_target(ngr LIBS purlex_windengine_core)
