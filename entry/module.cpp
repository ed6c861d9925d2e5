// The shared library's own translation unit; its exports come from entry/ and service/.
