#pragma once
// The module is built with hidden visibility; only what carries DESK_EXPORT
// is exported from libped04700.so.
#define DESK_EXPORT __attribute__((visibility("default")))
