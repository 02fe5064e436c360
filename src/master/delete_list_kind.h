#pragma once

namespace invoicedesk {

// What the delete dialog's list holds; kept for the whole run.
enum class DeleteListKind { None, Accounts, Codes };

}  // namespace invoicedesk
