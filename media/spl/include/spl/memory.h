// Arrays aligned for the transforms' vector code. Whatever these return is released by nspFree;
// an allocation that fails reports NSP_StsNoMem and returns NULL.
#pragma once

#include <cstddef>

#include "spl/types.h"

void* nspMalloc(std::size_t bytes);
float* nspsMalloc(int n);
double* nspdMalloc(int n);
SCplx* nspcMalloc(int n);
DCplx* nspzMalloc(int n);
void nspFree(void* block);
