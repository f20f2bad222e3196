#pragma once

#include "support/BasePagamentos.h"

// The two sample companies the declaration's tests run on: each with its
// company record, employees and movements of 2024, whose totals differ so
// that which company's went where shows.
namespace m10::teste {

inline BasePagamentos empresaA()
{
    BasePagamentos base;
    base.func1 = {{"1", "100000001"}, {"2", "100000002"}};
    base.mov = {{2024, "1", "001", "1000.00"},
                {2024, "1", "053", "100.00"},
                {2024, "2", "001", "2000.00"},
                {2024, "2", "054", "220.00"}};
    base.empresa = {{501234567, "0345", "123456789", "987654321"}};
    return base;
}

inline BasePagamentos empresaB()
{
    BasePagamentos base;
    base.func1 = {{"1", "200000001"}, {"2", "200000002"}, {"3", "200000003"}};
    base.mov = {{2024, "1", "001", "500.00"},
                {2024, "2", "070", "10.00"},
                {2024, "3", "001", "300.00"},
                {2024, "3", "053", "30.00"}};
    base.empresa = {{509999999, "1111", "222222222", "333333333"}};
    return base;
}

}  // namespace m10::teste
