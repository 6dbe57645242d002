# The design program's readers.
