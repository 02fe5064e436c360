#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/data_files.h"
#include "ui/ui.h"

namespace invoicedesk {

// Slots of the Product Code dialog's field buffer.
namespace product_code_slot {
inline constexpr std::size_t Code = 0;
inline constexpr std::size_t Description = 1;
inline constexpr std::size_t UnitPrice = 2;
inline constexpr std::size_t Count = 3;
}  // namespace product_code_slot

// The fields of "PRODUCTCODE" in creation order; the code field examines 10
// characters and refuses more than 10.
std::vector<DialogField> productCodeFieldsOf();

// The text of the "Product Data Entered" box for the buffer's values.
std::string productCodeConfirmation(const FieldBuffer& fields);

// The Product Code command: runs "PRODUCTCODE" on `productCodeFields`, asks for
// confirmation and, on Yes only, adds the code to "aa2.yyy" and then the
// product to "aa3.yyy", asking on the way whether it is taxable.
void runProductCode(Ui& ui, DataFiles& files, FieldBuffer& productCodeFields);

}  // namespace invoicedesk
