// One named formula of a statistics-screen row: an operation on two terms.
// A term is empty (0), a non-zero number, the name of another formula of the
// row, or the name of a game statistic.
#pragma once

#include "source/data/StatOperation.h"

#include <string>

struct StatFormula {
    std::string statName1;
    std::string statName2;
    const StatOperation* operation = &statOperationByName("add");  // shared, never owned
};
