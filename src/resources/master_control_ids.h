#pragma once

namespace invoicedesk {

// Control ids of the master-data dialog templates, shared by the templates and
// the commands that run them.
inline constexpr int OkButtonId = 1;
inline constexpr int CancelButtonId = 2;

namespace new_account_ids {
inline constexpr int Name = 109;
inline constexpr int PoBox = 111;
inline constexpr int Address = 113;
inline constexpr int City = 115;
inline constexpr int AccountNumber = 117;
}  // namespace new_account_ids

namespace product_code_ids {
inline constexpr int Code = 601;
inline constexpr int Description = 602;
inline constexpr int UnitPrice = 603;
}  // namespace product_code_ids

namespace setup_ids {
inline constexpr int CompanyName = 109;
inline constexpr int PoBox = 111;
inline constexpr int Address = 113;
inline constexpr int City = 115;
inline constexpr int Tax = 117;
inline constexpr int Comment = 119;
}  // namespace setup_ids

namespace delete_ids {
inline constexpr int ListAccounts = 150;
inline constexpr int List = 151;
inline constexpr int ListCodes = 152;
inline constexpr int Invoices = 155;
inline constexpr int Cancel = CancelButtonId;
}  // namespace delete_ids

}  // namespace invoicedesk
