# The wind wizard's and the wind programs' readers.
