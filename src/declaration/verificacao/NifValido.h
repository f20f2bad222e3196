#pragma once

#include <QAnyStringView>

#include <optional>

namespace m10 {

// The check digit that the first eight digits of a tax number call for:
// weighted 9 down to 2, summed, remainder by 11; 0 when the remainder is 0
// or 1, else 11 minus it. Nothing when the text does not begin with eight
// ASCII digits.
std::optional<int> digitoControloNif(QAnyStringView nif);

// A Portuguese tax number (a person's NIF or a company's NIPC) the tax
// administration accepts: exactly nine ASCII digits, the last one the check
// digit of the others. Letters, blanks, 8 or 10 digits: not valid.
bool nifValido(QAnyStringView nif);

// The form of a tax number alone: exactly nine ASCII digits, whatever the
// last one is.
bool noveAlgarismos(QAnyStringView nif);

}  // namespace m10
