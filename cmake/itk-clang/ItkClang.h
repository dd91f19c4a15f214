// Included first in every file of the fuzz build (clang): Debian's ITK 5.2
// ships a compiler-detection header generated for GCC alone, which stops
// any other compiler with "Unsupported compiler". Its tables only say which
// C++11/14 features the compiler has; clang 14 has every one GCC 12 has, so
// the header is read here once as GCC 12 would read it (its include guard
// keeps ITK's own include of it from reading it again), and clang's own
// macros are put back after.
#pragma once
#if defined(__cplusplus) && __has_include(<ITK-5.2/itk_compiler_detection.h>)
#pragma push_macro("__clang__")
#pragma push_macro("__GNUC__")
#pragma push_macro("__GNUC_MINOR__")
#undef __clang__
#undef __GNUC__
#undef __GNUC_MINOR__
#define __GNUC__ 12
#define __GNUC_MINOR__ 2
#include <ITK-5.2/itk_compiler_detection.h>
#pragma pop_macro("__GNUC_MINOR__")
#pragma pop_macro("__GNUC__")
#pragma pop_macro("__clang__")
#endif
