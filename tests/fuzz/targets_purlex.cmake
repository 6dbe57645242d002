# The design program's readers.
purlex_fuzz_target(project_file LIBS purlex_shell_core)
purlex_fuzz_target(props_csv LIBS purlex_shell_core)
purlex_fuzz_target(bay_factors LIBS purlex_shell_core)
purlex_fuzz_target(settings_file LIBS purlex_shell_core)
purlex_fuzz_target(numbers LIBS purlex_shell_core)
# The report number texts alone: the reports library would bring the windows.
target_sources(fuzz_numbers PRIVATE ${CMAKE_SOURCE_DIR}/reports/reportformat.cpp)
