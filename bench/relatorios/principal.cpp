#include <benchmark/benchmark.h>

#include "Ambiente.h"

BANCADA_MAIN()
