// The runtime library needs at least one translation unit of its own.
