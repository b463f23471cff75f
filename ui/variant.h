#pragma once

#include "calc/EfficiencyModel.h"

namespace ui {

enum class Field { T1, T2, E };

// Which field a variant computes and which two it reads.
//   cvT1T2 -> result E,  inputs T1, T2
//   cvT1E  -> result T2, inputs T1, E
//   cvT2E  -> result T1, inputs T2, E
struct VariantFields {
    Field result;
    Field firstInput;
    Field secondInput;
};

constexpr VariantFields variantFields(calc::TCalcVariant variant)
{
    switch (variant) {
    case calc::cvT1E:
        return {Field::T2, Field::T1, Field::E};
    case calc::cvT2E:
        return {Field::T1, Field::T2, Field::E};
    case calc::cvT1T2:
        break;
    }
    return {Field::E, Field::T1, Field::T2};
}

} // namespace ui
